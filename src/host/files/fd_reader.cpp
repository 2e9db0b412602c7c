/*
 * Feeds a stream from a descriptor and checks inputs before they are read. The reader refills its
 * buffer one read at a time and throws when a read fails, so only a read of zero bytes counts as
 * the end. A file's kind and size are checked on the open descriptor, the same one that is read
 * later. Standard input only has to be open and not a folder, so a pipe passes.
 */
#include "host/files/fd_reader.h"

#include <cerrno>
#include <cstring>

#include "host/files/native_file.h"
#include "platform/errors.h"

namespace kav {

namespace {

[[noreturn]] void cannot_read(const std::string& what, int error) {
    throw FatalError(program_message("cannot read " + what + " (" + std::strerror(error) + ")"));
}

FileStatus refuse_folder(int fd, const std::string& what) {
    const std::optional<FileStatus> status = status_of_open(fd);
    if (!status) cannot_read(what, errno);
    if (status->kind == FileKind::folder) throw FatalError(program_message(what + " is a folder"));
    return *status;
}

void refuse_all_but_plain(int fd, const std::string& what) {
    const FileStatus status = refuse_folder(fd, what);
    if (status.kind != FileKind::plain) throw FatalError(program_message(what + " is not a plain file"));
    if (status.size > largest_input) {
        throw FatalError(program_message(what + " is larger than " + std::to_string(largest_input >> 30) +
                                         " GiB: no script or recording is that large"));
    }
}

}  // namespace

FdReader::FdReader(int fd, std::string what, std::optional<std::uint64_t> offset, std::size_t buffer)
    : fd_(fd), what_(std::move(what)), offset_(offset), buffer_(buffer) {
    // An empty get area, so the first character asked for goes to underflow.
    setg(buffer_.data(), buffer_.data(), buffer_.data());
}

FdReader::int_type FdReader::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
        const long long got = offset_ ? read_some_at(fd_, buffer_.data(), buffer_.size(), *offset_)
                                      : read_some(fd_, buffer_.data(), buffer_.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) cannot_read(what_, errno);
        if (got == 0) return traits_type::eof();
        // Moves on by what was read, not by the buffer's size: 100 bytes read at offset 0 make the
        // next read start at 100.
        if (offset_) *offset_ += static_cast<std::uint64_t>(got);
        setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
        return traits_type::to_int_type(*gptr());
    }
}

int open_input(const std::filesystem::path& file, const std::string& what) {
    const int fd = open_for_reading(file);
    if (fd < 0) cannot_read(what, errno);
    try {
        refuse_all_but_plain(fd, what);
    } catch (...) {
        // The caller never gets the descriptor when a check throws, so it is closed here.
        close_file(fd);
        throw;
    }
    return fd;
}

void check_standard_input(const std::string& what) {
    if (!status_of_open(standard_input_fd)) {
        throw FatalError(program_message("cannot read " + what + ": the standard input is closed"));
    }
    refuse_folder(standard_input_fd, what);
}

}  // namespace kav
