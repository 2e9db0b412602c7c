#pragma once
// Screen shots as PNG files (8-bit RGB).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace kav {

// `rgb` holds width x height pixels 0xRRGGBB, row by row. Writes to `out`, a file the caller has
// opened (the program's own outputs are claimed through their descriptors, never reopened by
// name), and closes it in every case; `file` names it in messages. Throws FatalError on failure.
void write_png(std::FILE* out, const std::filesystem::path& file, int width, int height,
               const std::vector<std::uint32_t>& rgb);
// The same into `file`, created or replaced (for tools and tests).
void write_png(const std::filesystem::path& file, int width, int height, const std::vector<std::uint32_t>& rgb);

}  // namespace kav
