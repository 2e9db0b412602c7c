// Windows' rules for a file name (file_name_rules.h): what the system would take for a path, a
// drive, an alternate stream or a device is no file name, nor is a name the system changes
// (it drops dots and spaces at the end).

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "host/files/file_name_rules.h"

namespace kav {

namespace {

// Besides the control characters.
constexpr std::string_view kept_characters = "\\/:*?\"<>|";

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 (and their superscript digits, which the system
// takes for the same ports), on their own or before the first dot.
bool is_device_name(std::string_view name) {
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    static constexpr std::array<std::string_view, 4> plain{"CON", "PRN", "AUX", "NUL"};
    if (std::find(plain.begin(), plain.end(), stem) != plain.end()) return true;
    if (stem.size() < 4 || (!stem.starts_with("COM") && !stem.starts_with("LPT"))) return false;
    const std::string_view digit = std::string_view(stem).substr(3);
    return (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') || digit == "\xC2\xB9" ||
           digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

}  // namespace

bool is_plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || kept_characters.find(c) != std::string_view::npos) return false;
    }
    if (name.back() == '.' || name.back() == ' ') return false;
    return !is_device_name(name);
}

std::string_view shot_name_rule() {
    return "must not contain \\ / : * ? \" < > | or a control character, start with '.', end in '.' or ' ' "
           "or be a device name such as CON or COM1";
}

}  // namespace kav
