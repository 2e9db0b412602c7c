#pragma once
// Files by their path in the machine's own form, so that any name opens (on Windows the wide
// one, whatever the code page), and what the program asks of a file it has open: which file it
// is, what kind of file, its bytes. Descriptors are the C library's own small numbers on every
// machine (on Windows made from the system's handle), so that a stream can be made of one.
// A call that fails gives -1 (or nothing) and leaves the reason in errno, as the POSIX calls do.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace kav {

// std::fopen for a path.
std::FILE* open_native(const std::filesystem::path& file, const char* mode);

inline constexpr int standard_input_fd = 0;

// Which file it is: the same two numbers for two names of one file (the device and the inode;
// on Windows the volume's serial number and the file's index on it).
struct NativeIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    friend bool operator==(const NativeIdentity&, const NativeIdentity&) = default;
};

enum class FileKind {
    plain,
    folder,
    device,  // a terminal, /dev/null, NUL and the like: names many things at once
    other,   // a pipe, a FIFO, a socket
};

struct FileStatus {
    FileKind kind = FileKind::other;
    std::optional<NativeIdentity> identity;  // nothing where the system tells none (a pipe on Windows)
    std::uint64_t size = 0;                  // of a plain file, in bytes
};

// What the open file `fd` is; nothing when `fd` is not open.
std::optional<FileStatus> status_of_open(int fd);
// What the file `file` names is, through its links; nothing where it names none.
std::optional<FileStatus> status_of_name(const std::filesystem::path& file);

// Opens `file` for reading; a folder opens too, so that it can be told as one. The open never
// waits (for the writer of a FIFO); what is read then waits as usual.
int open_for_reading(const std::filesystem::path& file);
// Opens `file` for writing, through its links (the name is the user's), made where there is
// none and emptied never: its caller looks at what it opened before it empties it. The open
// never waits for the reader of a FIFO: with none it fails (ENXIO).
int open_for_writing(const std::filesystem::path& file);
// Makes `file` new and opens it as a stream ("wb"), never replacing what is there, a link or
// anything else (nullptr with EEXIST where the name is taken).
std::FILE* create_new_not_linked(const std::filesystem::path& file);

// Whether `file` is itself a link (on Windows: any reparse point).
bool is_link(const std::filesystem::path& file);
// Puts the file `from` in the place of `to` in one step, replacing a file of that name (the name
// only, never writing through a link); false on failure.
bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Empties the open file `fd`; false on failure.
bool truncate_open(int fd);
// A stream on `fd` that takes the descriptor over; nullptr (and `fd` still open) on failure.
std::FILE* stream_of(int fd, const char* mode);
// Whether the stream's file can be rewound (a pipe cannot).
bool is_seekable(std::FILE* file);
void close_file(int fd);

// Up to `size` bytes from where `fd` stands: the count, 0 at the end, -1 on failure.
long long read_some(int fd, char* buffer, std::size_t size);
// The same from byte `offset` on, whatever the descriptor's own position; several readers can
// share one descriptor this way (on Windows it moves the position, which none of them uses).
long long read_some_at(int fd, char* buffer, std::size_t size, std::uint64_t offset);
// Writes up to `size` bytes: the count, -1 on failure.
long long write_some(int fd, const char* bytes, std::size_t size);

// A write to a pipe whose reader has gone fails (EPIPE) rather than ending the process.
void ignore_broken_pipes();

}  // namespace kav
