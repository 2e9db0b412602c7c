#pragma once
// 16-bit mono PCM WAV files, written as the sound is made: a header with the sizes left open,
// the samples as they come, and the sizes filled in when the file is finished. The memory used
// does not grow with the length of the sound.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace kav {

class WavWriter {
public:
    // The header's sizes are 32-bit: the RIFF size (36 + data) must fit, in whole samples.
    static constexpr std::uint64_t format_limit = (0xFFFFFFFFull - 36) & ~1ull;

    // Creates the file and writes its header. `data_limit` (in bytes) is the format's own unless
    // a test asks for less. With `fd` (taken over), writes to that open file instead, `file`
    // naming it in messages. Throws FatalError naming the file when it cannot be created.
    WavWriter(const std::filesystem::path& file, int sample_rate, std::uint64_t data_limit = format_limit,
              int fd = -1);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Appends samples. When they would pass the limit, the samples that fit are written, the
    // file is finished with a sound header and FatalError says that the sound file is full.
    // Throws FatalError naming the file when a write fails.
    void write(std::span<const std::int16_t> samples);
    // Fills in the header's sizes and closes the file; once. Throws FatalError when that fails.
    void finish();

    std::uint64_t data_bytes() const { return data_bytes_; }
    // False once the file is finished, full or failed.
    bool is_open() const { return out_ != nullptr; }

private:
    [[noreturn]] void fail(const std::string& what);
    void write_bytes(const void* bytes, std::size_t count);

    std::filesystem::path file_;
    int sample_rate_;
    std::uint64_t data_limit_;
    std::FILE* out_ = nullptr;
    bool seekable_ = true;
    std::uint64_t data_bytes_ = 0;
};

// The 44-byte header for `data_bytes` of samples.
std::string wav_header(std::uint32_t data_bytes, int sample_rate);

}  // namespace kav
