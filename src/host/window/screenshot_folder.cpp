/*
 * Finds the folder by trying the user-dirs file and falling back step by step. The overload
 * without arguments reads the environment for the other, which loads the whole file and has each
 * line checked by value_of. A line that fails a check gives nullopt and is passed over, so a
 * damaged file leads to the fallback, not to an error.
 */
#include "host/window/screenshot_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace kav {

namespace {

constexpr std::string_view key = "XDG_PICTURES_DIR=";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The value of one line, or nullopt if the line is not a valid setting of the pictures folder.
std::optional<std::string> value_of(std::string_view line, std::string_view home) {
    while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
    // The key includes its equals sign, so a blank before the sign makes the line fail.
    if (!line.starts_with(key)) return std::nullopt;
    line.remove_prefix(key.size());
    if (line.empty() || line.front() != '"') return std::nullopt;
    line.remove_prefix(1);
    std::string value;
    // Only the whole name counts: with home /home/u, "$HOME/Shots" gives /home/u/Shots, while
    // "$HOMES/a" is left to the loop, which rejects its $.
    if (line.starts_with("$HOME") && (line.size() == 5 || line[5] == '/' || line[5] == '"')) {
        if (home.empty()) return std::nullopt;
        value = home;
        line.remove_prefix(5);
    }
    for (;;) {
        if (line.empty()) return std::nullopt;  // no closing quote
        const char c = line.front();
        line.remove_prefix(1);
        if (c == '"') break;
        if (c == '$' || c == '`') return std::nullopt;  // would need a shell
        // The escaped character is taken as it is, so \" does not end the value and \$ passes the
        // check above.
        if (c == '\\') {
            if (line.empty()) return std::nullopt;
            value += line.front();
            line.remove_prefix(1);
            continue;
        }
        value += c;
    }
    while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
    if (!line.empty() && line.front() != '#') return std::nullopt;
    if (value.empty() || value.front() != '/') return std::nullopt;
    return value;
}

bool is_absolute(const char* dir) { return dir != nullptr && dir[0] == '/'; }

}  // namespace

std::optional<std::filesystem::path> pictures_dir_from_user_dirs(std::string_view text, std::string_view home) {
    std::optional<std::filesystem::path> found;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // A later line that is not valid leaves an earlier find in place.
        if (std::optional<std::string> value = value_of(text.substr(0, end), home)) found = *value;
        // Without this stop, npos + 1 would wrap to 0, remove nothing and loop forever on a last
        // line with no newline.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return found;
}

std::filesystem::path screenshot_folder(const char* home, const char* config_home) {
    // A relative HOME or XDG_CONFIG_HOME is not meant for programs to use; both are ignored then.
    if (!is_absolute(home)) return std::filesystem::path(".");
    const std::filesystem::path config =
        is_absolute(config_home) ? std::filesystem::path(config_home) : std::filesystem::path(home) / ".config";
    std::ifstream in(config / "user-dirs.dirs", std::ios::binary);
    if (in) {
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (std::optional<std::filesystem::path> dir = pictures_dir_from_user_dirs(text, home)) return *dir;
    }
    return std::filesystem::path(home) / "Pictures";
}

std::filesystem::path screenshot_folder() {
    return screenshot_folder(std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"));
}

}  // namespace kav
