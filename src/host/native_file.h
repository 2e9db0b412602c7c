#pragma once
// Files by their path in the machine's own form, so that any name opens (on Windows the wide
// one, whatever the code page), and what tells two names of one file apart.

#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace kav {

// std::fopen for a path.
std::FILE* open_native(const std::filesystem::path& file, const char* mode);

// Makes a new, empty file, and never replaces one: 0 when it was made, else the errno value
// (EEXIST when the name is taken).
int create_new_file(const std::filesystem::path& file);

// Which file a name stands for: the same two numbers for two names of one file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    bool is_device = false;  // a terminal, /dev/null and the like: names many things at once
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// Nothing for a name that names no file (yet).
std::optional<FileIdentity> identity_of(const std::filesystem::path& file);

}  // namespace kav
