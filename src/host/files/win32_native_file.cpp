// Native files on Windows (native_file.h; posix_native_file.cpp elsewhere): the wide-character
// calls, files opened with CreateFileW and handed to the C library as descriptors, and a file's
// identity as its volume's serial number and the file's index on it (the C library's stat has
// no inode numbers there). A handle is never inherited, as close-on-exec has it on Linux.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <string>

#include "host/files/native_file.h"

namespace kav {

namespace {

// Every access allowed to others, as on Linux: the program's own checks are by identity.
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The errno value nearest to a system error, for the messages the C library words.
int errno_of(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT: return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME: return EINVAL;
        case ERROR_DIRECTORY: return ENOTDIR;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA: return EPIPE;
        default: return EIO;
    }
}

bool failed_with_last_error() {
    errno = errno_of(GetLastError());
    return false;
}

HANDLE handle_of(int fd) {
    // The C library gives -2 for a standard stream that has no handle (no console).
    const intptr_t handle = _get_osfhandle(fd);
    return handle == -1 || handle == -2 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(handle);
}

// The handle as a descriptor of the C library, which owns it from then on.
int descriptor_of(HANDLE handle, int flags) {
    if (handle == INVALID_HANDLE_VALUE) return failed_with_last_error(), -1;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (fd < 0) {
        const int error = errno;
        CloseHandle(handle);
        errno = error;
    }
    return fd;
}

std::optional<FileStatus> status_of_handle(HANDLE handle) {
    SetLastError(NO_ERROR);
    switch (GetFileType(handle)) {
        case FILE_TYPE_CHAR: return FileStatus{FileKind::device, std::nullopt};
        case FILE_TYPE_PIPE: return FileStatus{FileKind::other, std::nullopt};
        case FILE_TYPE_DISK: break;
        default:
            if (GetLastError() != NO_ERROR) return failed_with_last_error(), std::nullopt;
            return FileStatus{FileKind::other, std::nullopt};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(handle, &info) != 0) {
        FileStatus status;
        status.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::folder : FileKind::plain;
        status.identity = NativeIdentity{
            info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
        if (status.kind == FileKind::plain) {
            status.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        }
        return status;
    }
    // A handle may tell what it is but not which file (Wine's for a standard input redirected
    // from a file): it is a file of the run that cannot be counted then.
    FILE_STANDARD_INFO standard{};
    if (GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) == 0) {
        return failed_with_last_error(), std::nullopt;
    }
    if (standard.Directory) return FileStatus{FileKind::folder, std::nullopt};
    return FileStatus{FileKind::plain, std::nullopt, static_cast<std::uint64_t>(standard.EndOfFile.QuadPart)};
}

DWORD chunk(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<DWORD>(size); }

}  // namespace

std::FILE* open_native(const std::filesystem::path& file, const char* mode) {
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(file.c_str(), wide_mode.c_str());
}

std::optional<FileStatus> status_of_open(int fd) {
    const HANDLE handle = handle_of(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return std::nullopt;
    }
    return status_of_handle(handle);
}

std::optional<FileStatus> status_of_name(const std::filesystem::path& file) {
    // No access asked for: what a file is can be read while it is open elsewhere. Backup
    // semantics open a folder too.
    const HANDLE handle =
        CreateFileW(file.c_str(), 0, share_all, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return failed_with_last_error(), std::nullopt;
    const std::optional<FileStatus> status = status_of_handle(handle);
    CloseHandle(handle);
    return status;
}

int open_for_reading(const std::filesystem::path& file) {
    return descriptor_of(CreateFileW(file.c_str(), GENERIC_READ, share_all, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr),
                         _O_RDONLY);
}

int open_for_writing(const std::filesystem::path& file) {
    return descriptor_of(
        CreateFileW(file.c_str(), GENERIC_WRITE, share_all, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr), 0);
}

std::FILE* create_new_not_linked(const std::filesystem::path& file) {
    // CREATE_NEW fails where the name is taken, a link (even one that leads nowhere) included.
    const int fd = descriptor_of(CreateFileW(file.c_str(), GENERIC_WRITE, share_all, nullptr, CREATE_NEW,
                                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
                                 0);
    if (fd < 0) return nullptr;
    std::FILE* out = _fdopen(fd, "wb");
    if (out != nullptr) return out;
    // The name was made here a moment ago: it is taken back.
    const int error = errno;
    _close(fd);
    DeleteFileW(file.c_str());
    errno = error;
    return nullptr;
}

bool is_link(const std::filesystem::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0 || failed_with_last_error();
}

bool truncate_open(int fd) {
    const HANDLE handle = handle_of(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return false;
    }
    const LARGE_INTEGER start{};
    if (SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) == 0 || SetEndOfFile(handle) == 0) {
        return failed_with_last_error();
    }
    return true;
}

std::FILE* stream_of(int fd, const char* mode) { return _fdopen(fd, mode); }

// Only a file on a disk is rewound: what a seek on a pipe's handle does is not to be relied on.
bool is_seekable(std::FILE* file) { return GetFileType(handle_of(_fileno(file))) == FILE_TYPE_DISK; }

void close_file(int fd) { _close(fd); }

long long read_some(int fd, char* buffer, std::size_t size) { return _read(fd, buffer, chunk(size)); }

long long read_some_at(int fd, char* buffer, std::size_t size, std::uint64_t offset) {
    const HANDLE handle = handle_of(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (ReadFile(handle, buffer, chunk(size), &got, &at) == 0) {
        if (GetLastError() == ERROR_HANDLE_EOF) return 0;
        return failed_with_last_error(), -1;
    }
    return got;
}

long long write_some(int fd, const char* bytes, std::size_t size) { return _write(fd, bytes, chunk(size)); }

// No signal there: a write to a pipe whose reader has gone fails by itself.
void ignore_broken_pipes() {}

}  // namespace kav
