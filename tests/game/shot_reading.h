#pragma once
// Reading a game-screen shot (PNG) back as colour numbers and text cells.

#include <filesystem>
#include <string>

#include "support/shot.h"

namespace kav::testing {

class GameScreenShot {
public:
    // Fails the test when the file cannot be read as a 640x480 PNG.
    explicit GameScreenShot(const std::filesystem::path& file);

    bool valid() const { return shot_.width == 640 && shot_.height == 480; }
    // The colour number (0-15) of a pixel under the game palette with its dark red background;
    // -1 for a colour outside the palette.
    int colour(int x, int y) const;
    // Text of the 8x16 cells from (row, column), as UTF-8; '?' for a cell that is no glyph.
    std::string text(int row, int column, int length) const;
    // The colour of the glyph in a cell, -1 for a cell holding only background.
    int text_colour(int row, int column) const;

private:
    Shot shot_;
};

}  // namespace kav::testing
