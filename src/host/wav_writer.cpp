/*
 * Builds a mono 16-bit PCM WAV file in memory, a 44-byte header followed by the samples, and
 * writes it out in one call. Header numbers and samples alike go through put16 and put32, which
 * put the low byte first whatever the machine's own byte order, as RIFF requires.
 */
#include "host/wav_writer.h"

#include <fstream>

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

}  // namespace

std::string wav_bytes(const std::vector<std::int16_t>& samples, int sample_rate) {
    const auto data_size = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sample_rate);
    std::string out;
    out.reserve(44 + data_size);
    out += "RIFF";
    // This size leaves out the 8 bytes of "RIFF" and itself: 44 - 8 = 36, so two samples give 40.
    put32(out, 36 + data_size);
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
    put32(out, data_size);
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

void write_wav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int sample_rate) {
    std::ofstream out(file, std::ios::binary);
    const std::string bytes = wav_bytes(samples, sample_rate);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw FatalError("kavorimentas: cannot write the sound file " + file.string());
}

}  // namespace kav
