#pragma once
// A shot of the headless binary read back from its PNG file: its pixels, and text read from its
// 8x14 (640x350) or 8x16 character cells. Also the PC colours as the hosts render them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kav::testing {

class Shot {
public:
    // Fails the test (and stays empty) when the file cannot be read as a PNG.
    explicit Shot(const std::filesystem::path& file);
    bool valid() const { return width > 0; }
    // The 0xRRGGBB colour of a pixel; 0xFFFFFFFF outside the shot.
    std::uint32_t rgb(int x, int y) const;
    // Text of the cells from (row, column) as UTF-8, the glyph being every pixel that differs
    // from `background`; '?' for a cell that is no glyph.
    std::string text(int row, int column, int length, std::uint32_t background) const;
    // The colour of the first glyph pixel of a cell, nullopt for a cell of background only.
    std::optional<std::uint32_t> text_rgb(int row, int column, std::uint32_t background) const;

    int width = 0;
    int height = 0;

private:
    int cell_height() const { return height == 350 ? 14 : 16; }
    std::vector<std::uint32_t> pixels_;
};

// The 16 standard PC colours as the hosts render them (components 0-63 scaled to 0-255).
std::uint32_t standard_rgb(int colour);
// A colour from its 0-63 components.
std::uint32_t rgb63(int r, int g, int b);

}  // namespace kav::testing
