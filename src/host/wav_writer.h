#pragma once
// 16-bit mono PCM WAV files.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kav {

// The whole file: RIFF header, fmt chunk, data chunk.
std::string wav_bytes(const std::vector<std::int16_t>& samples, int sample_rate);
// Writes it; throws FatalError if the file cannot be written.
void write_wav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int sample_rate);

}  // namespace kav
