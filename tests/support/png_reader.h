/*
 * Decodes a file through libpng's simplified interface into one row-by-row vector of packed
 * colours; if either reading step fails, the result is an empty image of size 0 x 0.
 */
#pragma once
// Reads a PNG back for the tests: size and 0xRRGGBB pixels.

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kav::testing {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    // No bounds check: x and y must lie inside the image.
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

inline PngImage read_png(const std::string& file) {
    PngImage image;
    png_image png{};
    // libpng requires the version set and the other fields zero before reading starts.
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, file.c_str()) == 0) return image;
    // Must precede PNG_IMAGE_SIZE, which depends on the format: here 3 bytes a pixel.
    png.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr) == 0) return image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (std::size_t i = 0; i < image.rgb.size(); ++i) {
        image.rgb[i] = (std::uint32_t{bytes[3 * i]} << 16) | (std::uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
    }
    return image;
}

}  // namespace kav::testing
