/*
 * Buffers a stream's output and writes it to an owned descriptor when the buffer fills, on a flush
 * and at destruction, keeping the first error for a message.
 */
#include "host/files/fd_writer.h"

#include <cerrno>
#include <cstring>

#include "host/files/native_file.h"

namespace kav {

FdWriter::FdWriter(int fd) : fd_(fd), buffer_(16 * 1024) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

FdWriter::~FdWriter() {
    write_out();
    close_file(fd_);
}

bool FdWriter::write_out() {
    const char* next = pbase();
    while (next < pptr()) {
        const long long written = write_some(fd_, next, static_cast<std::size_t>(pptr() - next));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write that takes zero bytes sets no errno, so it counts as EIO.
            if (error_ == 0) error_ = written < 0 ? errno : EIO;
            return false;
        }
        // A write may take 60 of 100 bytes; the loop then sends the other 40.
        next += written;
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return true;
}

FdWriter::int_type FdWriter::overflow(int_type c) {
    if (!write_out()) return traits_type::eof();
    // With eof there is no character to store, and returning eof itself would mean failure.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int FdWriter::sync() { return write_out() ? 0 : -1; }

std::string write_failure_reason(const std::ostream& out) {
    const auto* writer = dynamic_cast<const FdWriter*>(out.rdbuf());
    if (writer == nullptr || writer->error() == 0) return {};
    return std::string(" (") + std::strerror(writer->error()) + ")";
}

}  // namespace kav
