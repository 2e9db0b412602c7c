#include "shot_reading.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdio>
#include <memory>

#include "platform/cp437.h"
#include "platform/fonts.h"

namespace kav::testing {

namespace {

std::uint32_t scaled(int r, int g, int b) {
    const auto up = [](int v) { return static_cast<std::uint32_t>((v * 255 + 31) / 63); };
    return up(r) << 16 | up(g) << 8 | up(b);
}

// The sixteen PC colours on the 0-63 scale, with the game's dark red in place of black.
const std::array<std::uint32_t, 16>& game_palette() {
    static const std::array<std::uint32_t, 16> palette = {
        scaled(15, 0, 0),   scaled(0, 0, 42),   scaled(0, 42, 0),   scaled(0, 42, 42),
        scaled(42, 0, 0),   scaled(42, 0, 42),  scaled(42, 21, 0),  scaled(42, 42, 42),
        scaled(21, 21, 21), scaled(21, 21, 63), scaled(21, 63, 21), scaled(21, 63, 63),
        scaled(63, 21, 21), scaled(63, 21, 63), scaled(63, 63, 21), scaled(63, 63, 63),
    };
    return palette;
}

const Font<16>& large_font() {
    static const FontSet fonts = load_fonts();
    return fonts.large;
}

}  // namespace

GameScreenShot::GameScreenShot(const std::filesystem::path& file) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) {
        ADD_FAILURE() << "no shot " << file;
        return;
    }
    // Declared before setjmp, so that a libpng error leaves them to their destructors.
    std::vector<png_byte> row;
    std::vector<std::uint32_t> rgb;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        ADD_FAILURE() << "unreadable shot " << file;
        width_ = height_ = 0;
        return;
    }
    png_init_io(png, in.get());
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    row.resize(png_get_rowbytes(png, info));
    rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        png_read_row(png, row.data(), nullptr);
        for (int x = 0; x < width; ++x) {
            const png_byte* p = &row[static_cast<std::size_t>(3 * x)];
            rgb.push_back(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    width_ = width;
    height_ = height;
    rgb_ = std::move(rgb);
    EXPECT_TRUE(valid()) << file << " is " << width_ << "x" << height_;
}

int GameScreenShot::colour(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
    const std::uint32_t value = rgb_[static_cast<std::size_t>(y * width_ + x)];
    const auto& palette = game_palette();
    for (int c = 0; c < 16; ++c) {
        if (palette[static_cast<std::size_t>(c)] == value) return c;
    }
    return -1;
}

std::string GameScreenShot::text(int row, int column, int length) const {
    std::string cp437;
    for (int i = 0; i < length; ++i) {
        std::array<std::uint8_t, 16> mask{};
        for (int r = 0; r < 16; ++r) {
            for (int b = 0; b < 8; ++b) {
                if (colour(8 * (column + i - 1) + b, 16 * (row - 1) + r) != 0) {
                    mask[static_cast<std::size_t>(r)] |= static_cast<std::uint8_t>(0x80 >> b);
                }
            }
        }
        int found = -1;
        for (int c = 0; c < 256 && found < 0; ++c) {
            if (large_font().rows[static_cast<std::size_t>(c)] == mask) found = c;
        }
        cp437 += found < 0 ? '?' : (found == 0 ? ' ' : static_cast<char>(found));
    }
    return cp437_to_utf8(cp437);
}

int GameScreenShot::text_colour(int row, int column) const {
    for (int r = 0; r < 16; ++r) {
        for (int b = 0; b < 8; ++b) {
            const int c = colour(8 * (column - 1) + b, 16 * (row - 1) + r);
            if (c != 0) return c;
        }
    }
    return -1;
}

}  // namespace kav::testing
