#include "host/screen/sharp_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "host/screen/screen_layout.h"

namespace kav {
namespace {

std::vector<std::uint32_t> scaled(const SharpScaler& scaler, const std::vector<std::uint32_t>& source) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(scaler.width() * scaler.height()));
    scaler.scale(source.data(), out.data(), scaler.width());
    return out;
}

// A whole multiple is each pixel repeated, nothing blended.
TEST(SharpScaler, WholeMultipleRepeatsEachPixel) {
    const std::vector<std::uint32_t> source{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};  // 2x2
    const std::vector<std::uint32_t> out = scaled(SharpScaler(2, 2, 3, 2, 6, 4), source);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(out[static_cast<std::size_t>(y * 6 + x)], source[static_cast<std::size_t>((y / 2) * 2 + x / 3)])
                << x << "," << y;
        }
    }
}

// The page's pixels carry an opaque alpha in their top byte: blended at the seams, across and
// down, they keep it.
TEST(SharpScaler, PixelsKeepTheTopByteTheyShare) {
    const std::vector<std::uint32_t> source{0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF123456,
                                            0xFFFFFFFF, 0xFF000000, 0xFF808080, 0xFF00FFFF};  // 4x2
    const SharpScaler scaler(4, 2, 2, 2, 7, 3);
    for (const std::uint32_t pixel : scaled(scaler, source)) EXPECT_EQ(pixel >> 24, 0xFFu) << std::hex << pixel;
}

// The title screen's 350 rows in 480: every row is a source row, or at a seam between two
// neighbouring rows a blend of just those two; columns stay exact.
TEST(SharpScaler, UnevenHeightBlendsOnlyAtTheSeamsBetweenRows) {
    constexpr int w = 4, h = 350;
    std::vector<std::uint32_t> source(w * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) source[static_cast<std::size_t>(y * w + x)] = (y % 2 == 0) ? 0x000000 : 0xFFFFFF;
    }
    const SharpScaler scaler(w, h, 1, 2, w, 480);
    const std::vector<std::uint32_t> out = scaled(scaler, source);
    int exact = 0;
    for (int y = 0; y < 480; ++y) {
        const std::uint32_t p = out[static_cast<std::size_t>(y * w)];
        for (int x = 1; x < w; ++x) EXPECT_EQ(out[static_cast<std::size_t>(y * w + x)], p);
        const int level = static_cast<int>(p & 0xFF);
        EXPECT_EQ(p, static_cast<std::uint32_t>(level * 0x010101)) << "grey between black and white, row " << y;
        if (level == 0 || level == 255) ++exact;
    }
    EXPECT_EQ(out.front(), 0x000000u);
    EXPECT_EQ(out.back(), 0xFFFFFFu);
    // 700 repeated rows in 480: at most one blended row for every source row's seam.
    EXPECT_GE(exact, 480 - 350);
}

}  // namespace
}  // namespace kav

namespace kav {
namespace {

// Scaling only what a changed rectangle of the source reaches, into the picture scaled before,
// gives the picture scaled whole, at every kind of size (whole multiples, seams, shrinking).
TEST(SharpScaler, ScalingTheChangedAreaIntoThePictureBeforeGivesTheWholePicture) {
    struct Size {
        int repeat_x, repeat_y, area_w, area_h;
    };
    const int w = 64, h = 35;
    for (const Size size : {Size{2, 2, 128, 70}, Size{3, 4, 171, 131}, Size{1, 1, 50, 30}, Size{5, 7, 300, 233}}) {
        const SharpScaler scaler(w, h, size.repeat_x, size.repeat_y, size.area_w, size.area_h);
        std::vector<std::uint32_t> source(static_cast<std::size_t>(w * h));
        for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint32_t>(i * 2654435761U) & 0xFFFFFF;
        std::vector<std::uint32_t> picture = scaled(scaler, source);
        for (const ScreenArea changed : {ScreenArea{0, 0, 1, 1}, ScreenArea{63, 34, 1, 1}, ScreenArea{10, 5, 20, 3},
                                         ScreenArea{0, 17, 64, 1}, ScreenArea{31, 0, 2, 35}}) {
            for (int y = changed.y; y < changed.y + changed.height; ++y) {
                for (int x = changed.x; x < changed.x + changed.width; ++x) {
                    source[static_cast<std::size_t>(y * w + x)] ^= 0x808080;
                }
            }
            const ScreenArea out = scaler.scale_area(source.data(), picture.data(), scaler.width(), changed);
            EXPECT_FALSE(out.empty());
            EXPECT_TRUE(picture == scaled(scaler, source))
                << size.area_w << "x" << size.area_h << " after " << changed.x << "," << changed.y << " "
                << changed.width << "x" << changed.height;
        }
    }
}

}  // namespace
}  // namespace kav

namespace kav {
namespace {

// The sharp scaling worked out pixel by pixel, straight from its definition: each output pixel
// samples the repeated picture at its centre and blends the two pixels it lies between, first
// across, then down, with weights out of 256.
struct Sample {
    int first, second, weight;
};

Sample sample(int i, int source, int repeat, int area) {
    const int repeated = source * repeat;
    const double at = (i + 0.5) * repeated / area - 0.5;
    const double below = std::floor(at);
    Sample s{std::clamp(static_cast<int>(below), 0, repeated - 1) / repeat,
             std::clamp(static_cast<int>(below) + 1, 0, repeated - 1) / repeat, 0};
    if (s.first != s.second) s.weight = static_cast<int>(std::lround((at - below) * 256.0));
    if (s.weight >= 256) s = {s.second, s.second, 0};
    return s;
}

std::uint32_t mix(std::uint32_t a, std::uint32_t b, int weight) {
    if (weight == 0 || a == b) return a;
    const auto w = static_cast<std::uint32_t>(weight);
    return ((((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF) |
           ((((a & 0x00FF00) * (256 - w) + (b & 0x00FF00) * w) >> 8) & 0x00FF00);
}

std::vector<std::uint32_t> reference(const std::vector<std::uint32_t>& source, int w, int h, const ScreenLayout& l) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.height));
    std::vector<Sample> columns;
    for (int x = 0; x < l.width; ++x) columns.push_back(sample(x, w, l.repeat_x, l.width));
    for (int y = 0; y < l.height; ++y) {
        const Sample row = sample(y, h, l.repeat_y, l.height);
        for (int x = 0; x < l.width; ++x) {
            const Sample& column = columns[static_cast<std::size_t>(x)];
            auto at = [&](int sy, int sx) { return source[static_cast<std::size_t>(sy * w + sx)]; };
            const std::uint32_t upper = mix(at(row.first, column.first), at(row.first, column.second), column.weight);
            const std::uint32_t lower = mix(at(row.second, column.first), at(row.second, column.second), column.weight);
            out[static_cast<std::size_t>(y * l.width + x)] = mix(upper, lower, row.weight);
        }
    }
    return out;
}

// Every screen mode in windows of many shapes (whole multiples, uneven enlargements, shrinking,
// bars at the sides or above and below): the same pixels as the definition gives, from the
// picture's colours and from its attributes, for a picture of runs of the sixteen colours, some
// one pixel long, with many rows the same as the one above them or but for a pixel or a few runs.
TEST(SharpScaler, GivesThePixelsOfTheDefinitionInEveryModeAndWindow) {
    std::mt19937 random(19);
    SharpScaler::Colours colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<std::uint32_t>(i) * 0x0A1B2Cu & 0xFFFFFF;
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{640, 350}, std::pair{640, 400}}) {
        // The screen's attributes, and the same converted to its colours.
        std::vector<std::uint8_t> indices(static_cast<std::size_t>(w * h));
        for (std::size_t i = 0; i < indices.size();) {
            // The row above, or all but one pixel of it, or all but a few runs near or far
            // from each other.
            if (i >= static_cast<std::size_t>(w) && random() % 2 == 0) {
                const auto row = indices.begin() + static_cast<std::ptrdiff_t>(i);
                std::copy_n(row - w, w, row);
                if (random() % 2 == 0) indices[i + random() % static_cast<std::size_t>(w)] ^= 8;
                for (std::size_t runs = random() % 3 == 0 ? 1 + random() % 4 : 0; runs > 0; --runs) {
                    const std::size_t at = random() % static_cast<std::size_t>(w);
                    const std::size_t length = std::min<std::size_t>(1 + random() % 20, static_cast<std::size_t>(w) - at);
                    for (std::size_t k = 0; k < length; ++k) indices[i + at + k] ^= 4;
                }
                i += static_cast<std::size_t>(w);
                continue;
            }
            for (const std::size_t row_end = i + static_cast<std::size_t>(w); i < row_end;) {
                const auto index = static_cast<std::uint8_t>(random() % 16);
                for (std::size_t run = 1 + random() % 6; run > 0 && i < row_end; --run) indices[i++] = index;
            }
        }
        std::vector<std::uint32_t> source(indices.size());
        for (std::size_t i = 0; i < indices.size(); ++i) source[i] = colours[indices[i]];
        // Windows up to 3840x2160, whose rows are streamed past the caches.
        for (const auto& [window_w, window_h] : {std::pair{640, 480}, std::pair{1280, 960}, std::pair{800, 600},
                                                 std::pair{1366, 768}, std::pair{1920, 1080}, std::pair{1000, 1200},
                                                 std::pair{321, 241}, std::pair{3840, 2160}}) {
            const ScreenLayout layout = screen_layout(window_w, window_h, w, h);
            const SharpScaler scaler(w, h, layout.repeat_x, layout.repeat_y, layout.width, layout.height);
            const std::vector<std::uint32_t> expected = reference(source, w, h, layout);
            EXPECT_TRUE(scaled(scaler, source) == expected)
                << w << "x" << h << " in a window of " << window_w << "x" << window_h;
            std::vector<std::uint32_t> from_indices(expected.size());
            scaler.scale_area(indices.data(), colours, from_indices.data(), scaler.width(), ScreenArea{0, 0, w, h});
            EXPECT_TRUE(from_indices == expected)
                << w << "x" << h << " from its attributes in a window of " << window_w << "x" << window_h;
        }
    }
}

}  // namespace
}  // namespace kav
