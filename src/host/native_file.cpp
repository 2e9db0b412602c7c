/*
 * Thin POSIX calls that report failure in the return value (a null stream, an errno value or
 * nullopt) and leave the message to the caller.
 */
#include "host/native_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kav {

std::FILE* open_native(const std::filesystem::path& file, const char* mode) { return std::fopen(file.c_str(), mode); }

int create_new_file(const std::filesystem::path& file) {
    // With O_EXCL the test for an existing name and the creation are one step, so no other process
    // can slip a file in between.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

std::optional<FileIdentity> identity_of(const std::filesystem::path& file) {
    struct stat info {};
    // stat follows symbolic links, so a link gets the identity of its target.
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                        S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)};
}

}  // namespace kav
