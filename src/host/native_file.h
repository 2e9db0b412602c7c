#pragma once
// Files by their path in the machine's own form, so that any name opens (on Windows the wide
// one, whatever the code page).

#include <cstdio>
#include <filesystem>

namespace kav {

// std::fopen for a path.
std::FILE* open_native(const std::filesystem::path& file, const char* mode);

}  // namespace kav
