// The Windows counterpart of native_file.cpp (same door, native_file.h): the wide-character
// calls, and a file's identity as its volume's serial number and the file's index on it (the
// C library's stat has no inode numbers there).

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include <string>

#include "host/native_file.h"

namespace kav {

std::FILE* open_native(const std::filesystem::path& file, const char* mode) {
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(file.c_str(), wide_mode.c_str());
}

int create_new_file(const std::filesystem::path& file) {
    const int fd = _wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, 0666);
    if (fd < 0) return errno;
    _close(fd);
    return 0;
}

std::optional<FileIdentity> identity_of(const std::filesystem::path& file) {
    // No access asked for: the identity of a file that is open elsewhere can still be read.
    const HANDLE handle = CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    const bool is_device = GetFileType(handle) == FILE_TYPE_CHAR;
    CloseHandle(handle);
    if (is_device) return FileIdentity{0, 0, true};
    if (!known) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow, false};
}

}  // namespace kav
