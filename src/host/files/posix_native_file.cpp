/*
 * Carries out the file operations on POSIX calls, mostly one call each. Failures come back as -1,
 * null, false or nullopt with the reason left in errno, which callers such as
 * RunFiles::open_output turn into a message, so cleanup here must not disturb it. Descriptors and
 * streams handed out are the caller's to close.
 */
#include "host/files/native_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kav {

namespace {

FileStatus status_of_stat(const struct stat& info) {
    FileStatus status;
    if (S_ISREG(info.st_mode)) {
        status.kind = FileKind::plain;
    } else if (S_ISDIR(info.st_mode)) {
        status.kind = FileKind::folder;
    } else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        status.kind = FileKind::device;
    }
    // An inode number is unique only within its device, so the two are needed together to tell
    // files apart.
    status.identity = NativeIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    if (status.kind == FileKind::plain && info.st_size > 0) status.size = static_cast<std::uint64_t>(info.st_size);
    return status;
}

// Opened without waiting on a FIFO, then made to wait as any descriptor does.
int opened_waiting(int fd) {
    // F_SETFL with 0 clears O_NONBLOCK but leaves the access mode and close-on-exec as they were.
    if (fd < 0 || ::fcntl(fd, F_SETFL, 0) == 0) return fd;
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

}  // namespace

std::FILE* open_native(const std::filesystem::path& file, const char* mode) { return std::fopen(file.c_str(), mode); }

std::optional<FileStatus> status_of_open(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::nullopt;
    return status_of_stat(info);
}

std::optional<FileStatus> status_of_name(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    return status_of_stat(info);
}

int open_for_reading(const std::filesystem::path& file) {
    return opened_waiting(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
}

int open_for_writing(const std::filesystem::path& file) {
    // No O_TRUNC: open_output empties the file with truncate_open only after its checks. With
    // O_NONBLOCK, a FIFO without a reader fails with ENXIO instead of hanging.
    return opened_waiting(::open(file.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
}

std::FILE* create_new_not_linked(const std::filesystem::path& file) {
    // O_EXCL refuses a name already taken, even by a dangling link, with EEXIST; new_file_beside
    // then tries another name.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* out = ::fdopen(fd, "wb");
    if (out != nullptr) return out;
    // The name was made here a moment ago: it is taken back.
    const int error = errno;
    ::close(fd);
    ::unlink(file.c_str());
    errno = error;
    return nullptr;
}

bool is_link(const std::filesystem::path& file) {
    struct stat info {};
    // lstat looks at the link itself, where stat in status_of_name would follow it.
    return ::lstat(file.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool truncate_open(int fd) { return ::ftruncate(fd, 0) == 0; }

// On success the stream owns fd and fclose closes it; on failure fd stays open with the caller.
std::FILE* stream_of(int fd, const char* mode) { return ::fdopen(fd, mode); }

bool is_seekable(std::FILE* file) { return ::lseek(::fileno(file), 0, SEEK_CUR) != -1; }

void close_file(int fd) { ::close(fd); }

long long read_some(int fd, char* buffer, std::size_t size) { return ::read(fd, buffer, size); }

long long read_some_at(int fd, char* buffer, std::size_t size, std::uint64_t offset) {
    return ::pread(fd, buffer, size, static_cast<off_t>(offset));
}

// May write fewer bytes than asked, so the count has to be checked.
long long write_some(int fd, const char* bytes, std::size_t size) { return ::write(fd, bytes, size); }

void ignore_broken_pipes() { ::signal(SIGPIPE, SIG_IGN); }

}  // namespace kav
