/*
 * Writes 16-bit mono sound to a file as samples arrive, so that nothing but a small buffer is held
 * in memory. The constructor puts down a provisional header, write() appends samples and counts
 * their bytes, and finish() goes back to put the final sizes in the header where the output can be
 * rewound. The open stream doubles as the state: once it is null, further writes and finishes do
 * nothing. Failures of the output go through fail(), which closes the stream before throwing.
 */
#include "host/speaker/wav_writer.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "host/files/native_file.h"
#include "host/files/printable.h"
#include "host/files/utf8_path.h"
#include "platform/errors.h"

namespace kav {

namespace {

void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Two bytes make one mono sample, and fractions are dropped: 4294967258 bytes at 44100 Hz are
// 48695 seconds, given as "13 h 31 min".
std::string hours_of_sound(std::uint64_t bytes, int sample_rate) {
    const std::uint64_t seconds = bytes / 2 / static_cast<std::uint64_t>(sample_rate);
    return std::to_string(seconds / 3600) + " h " + std::to_string(seconds / 60 % 60) + " min";
}

}  // namespace

std::string wav_header(std::uint32_t data_bytes, int sample_rate) {
    const auto rate = static_cast<std::uint32_t>(sample_rate);
    std::string out;
    out += "RIFF";
    // A pipe cannot be rewound: its header keeps the largest sizes, as streamed WAV files do.
    put32(out, data_bytes == 0xFFFFFFFFu ? data_bytes : 36 + data_bytes);
    out += "WAVE";
    out += "fmt ";
    put32(out, 16);        // size of the fmt chunk
    put16(out, 1);         // PCM
    put16(out, 1);         // mono
    put32(out, rate);
    put32(out, rate * 2);  // bytes per second
    put16(out, 2);         // bytes per frame
    put16(out, 16);        // bits per sample
    out += "data";
    put32(out, data_bytes);
    return out;
}

// The limit is rounded down to an even number, so that the room left is always whole samples.
WavWriter::WavWriter(const std::filesystem::path& file, int sample_rate, std::uint64_t data_limit, int fd)
    : file_(file), sample_rate_(sample_rate), data_limit_(std::min(data_limit, format_limit) & ~1ull) {
    out_ = fd >= 0 ? stream_of(fd, "wb") : open_native(file, "wb");
    // The descriptor was taken over, so it is closed here when no stream could be made to own it.
    if (out_ == nullptr && fd >= 0) close_file(fd);
    if (out_ == nullptr) fail("cannot write the sound file ");
    seekable_ = is_seekable(out_);
    const std::string header = wav_header(seekable_ ? 0 : 0xFFFFFFFFu, sample_rate_);
    write_bytes(header.data(), header.size());
    // A file that cannot take even its header (a full disk) is reported now, not at the end.
    errno = 0;
    if (std::fflush(out_) != 0) fail("cannot write the sound file ");
}

// Without finish(), a seekable file keeps the zero sizes of its first header.
WavWriter::~WavWriter() {
    if (out_ != nullptr) std::fclose(out_);
}

void WavWriter::fail(const std::string& what) {
    // The reason is read before fclose, which may change errno.
    const std::string reason = errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : std::string();
    if (out_ != nullptr) std::fclose(out_);
    out_ = nullptr;
    throw FatalError(program_message(what + printable_file(file_) + reason));
}

void WavWriter::write_bytes(const void* bytes, std::size_t count) {
    errno = 0;
    if (count > 0 && std::fwrite(bytes, 1, count, out_) != count) fail("cannot write the sound file ");
}

void WavWriter::write(std::span<const std::int16_t> samples) {
    if (out_ == nullptr) return;
    // The count never passes the limit, so this cannot wrap. With a limit of 10 and 6 bytes
    // written, 2 samples still fit.
    const std::uint64_t room = (data_limit_ - data_bytes_) / 2;
    const std::size_t fitting = samples.size() < room ? samples.size() : static_cast<std::size_t>(room);
    // Little-endian on disk whatever the machine; a bounded buffer, whatever the count.
    unsigned char buffer[8192];
    for (std::size_t done = 0; done < fitting;) {
        const std::size_t count = std::min(fitting - done, sizeof buffer / 2);
        for (std::size_t i = 0; i < count; ++i) {
            const auto v = static_cast<std::uint16_t>(samples[done + i]);
            buffer[2 * i] = static_cast<unsigned char>(v & 0xFF);
            buffer[2 * i + 1] = static_cast<unsigned char>(v >> 8);
        }
        write_bytes(buffer, count * 2);
        done += count;
    }
    data_bytes_ += 2 * static_cast<std::uint64_t>(fitting);
    if (fitting < samples.size()) {
        // Finishing first leaves a header that matches the samples kept, even though the caller
        // gets an exception.
        finish();
        throw FatalError(program_message("the sound file " + printable_file(file_) + " is full after " +
                                         hours_of_sound(data_bytes_, sample_rate_) +
                                         " of sound, the most a WAV file holds; the run is stopped there"));
    }
}

void WavWriter::finish() {
    if (out_ == nullptr) return;
    if (seekable_) {
        const std::string header = wav_header(static_cast<std::uint32_t>(data_bytes_), sample_rate_);
        errno = 0;
        if (std::fseek(out_, 0, SEEK_SET) != 0) fail("cannot write the sound file ");
        write_bytes(header.data(), header.size());
    }
    errno = 0;
    const bool flushed = std::fflush(out_) == 0;
    const int flush_error = errno;
    const bool closed = std::fclose(out_) == 0;
    // Cleared even if fclose failed, since the stream is gone either way and fail() must not close
    // it again.
    out_ = nullptr;
    if (!flushed) errno = flush_error;
    if (!flushed || !closed) fail("cannot write the sound file ");
}

}  // namespace kav
