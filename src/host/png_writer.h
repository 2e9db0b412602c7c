#pragma once
// Screen shots as PNG files (8-bit RGB).

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kav {

// `rgb` holds width x height pixels 0xRRGGBB, row by row. Throws FatalError on failure.
void write_png(const std::filesystem::path& file, int width, int height, const std::vector<std::uint32_t>& rgb);

}  // namespace kav
