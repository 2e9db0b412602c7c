/*
 * Loads a PNG into a row-major pixel array and answers questions about its colours and text. Both
 * text readers pass the glyph helpers a test built on rgb(), so its bounds check covers their
 * lookups too.
 */
#include "support/shot.h"

#include <gtest/gtest.h>

#include <array>

#include "support/glyph_reading.h"
#include "support/png_reader.h"

namespace kav::testing {

Shot::Shot(const std::filesystem::path& file) {
    PngImage image = read_png(file.string());
    // Returning here leaves width and height at 0, so rgb() gives 0xFFFFFFFF for every pixel.
    if (image.width == 0) {
        ADD_FAILURE() << "cannot read the shot " << file;
        return;
    }
    width = image.width;
    height = image.height;
    pixels_ = std::move(image.rgb);
}

std::uint32_t Shot::rgb(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

std::string Shot::text(int row, int column, int length, std::uint32_t background) const {
    return cells_text(row, column, length, cell_height(), [&](int x, int y) { return rgb(x, y) != background; });
}

std::optional<std::uint32_t> Shot::text_rgb(int row, int column, std::uint32_t background) const {
    const auto pixel = first_glyph_pixel(row, column, cell_height(), [&](int x, int y) { return rgb(x, y) != background; });
    if (!pixel) return std::nullopt;
    return rgb(pixel->first, pixel->second);
}

std::uint32_t rgb63(int r, int g, int b) {
    // Adding 31 before dividing rounds to the nearest value: 21 gives 5386 / 63 = 85.
    const auto up = [](int v) { return static_cast<std::uint32_t>((v * 255 + 31) / 63); };
    return up(r) << 16 | up(g) << 8 | up(b);
}

std::uint32_t standard_rgb(int colour) {
    // Indexed by colour, which must be 0 to 15. Entry 6 has green 21, not 42, which makes it
    // brown: 0xAA5500.
    static constexpr std::array<std::array<int, 3>, 16> colours{{
        {0, 0, 0}, {0, 0, 42}, {0, 42, 0}, {0, 42, 42}, {42, 0, 0}, {42, 0, 42}, {42, 21, 0}, {42, 42, 42},
        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    }};
    const auto& c = colours[static_cast<std::size_t>(colour)];
    return rgb63(c[0], c[1], c[2]);
}

}  // namespace kav::testing
