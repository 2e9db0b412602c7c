#pragma once
// File names are UTF-8 throughout the program. A path is made from one, and told in one, through
// char8_t: a plain std::string would be taken in the C library's own code page where the
// machine's paths are not bytes (on Windows), which is not UTF-8 there.

#include <filesystem>
#include <string>
#include <string_view>

namespace kav {

inline std::filesystem::path utf8_path(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string utf8_name(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

}  // namespace kav
