#pragma once
// The bytes of a file that may be gzip-compressed, as console fonts are, unpacked. The native
// build reads it through zlib; the browser build, which has no zlib, carries its fonts unpacked
// (the page build unpacks them) and reads the bytes as they are.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kav {

// Nothing when the file cannot be read, is broken, or unpacks to more than `largest` bytes.
std::optional<std::vector<std::uint8_t>> read_unpacked_file(const std::string& path, std::size_t largest);

}  // namespace kav
