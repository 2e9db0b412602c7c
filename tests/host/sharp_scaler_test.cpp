#include "host/window/sharp_scaler.h"

#include <gtest/gtest.h>

#include <vector>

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
