#include "shot_reading.h"

#include <gtest/gtest.h>

#include <array>

namespace kav::testing {

namespace {

// The sixteen PC colours with the game's dark red in place of black.
const std::array<std::uint32_t, 16>& game_palette() {
    static const std::array<std::uint32_t, 16> palette = [] {
        std::array<std::uint32_t, 16> colours{};
        for (int c = 0; c < 16; ++c) colours[static_cast<std::size_t>(c)] = standard_rgb(c);
        colours[0] = rgb63(15, 0, 0);
        return colours;
    }();
    return palette;
}

int colour_of(std::uint32_t rgb) {
    const auto& palette = game_palette();
    for (int c = 0; c < 16; ++c) {
        if (palette[static_cast<std::size_t>(c)] == rgb) return c;
    }
    return -1;
}

}  // namespace

GameScreenShot::GameScreenShot(const std::filesystem::path& file) : shot_(file) {
    // An unreadable file has already failed the test in Shot.
    if (shot_.valid()) {
        EXPECT_TRUE(valid()) << file << " is " << shot_.width << "x" << shot_.height;
    }
}

int GameScreenShot::colour(int x, int y) const { return colour_of(shot_.rgb(x, y)); }

std::string GameScreenShot::text(int row, int column, int length) const {
    return shot_.text(row, column, length, game_palette()[0]);
}

int GameScreenShot::text_colour(int row, int column) const {
    const auto rgb = shot_.text_rgb(row, column, game_palette()[0]);
    return rgb ? colour_of(*rgb) : -1;
}

}  // namespace kav::testing
