// The furniture of the game screen: board frame, side-panel icons, scoreboard and key grid.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_harness.h"

namespace kav::testing {
namespace {

// Checks what the game screen's drawing routines leave behind, read back as pixel colours and as
// text. Each test draws inside the harness's run and checks the finished picture after it returns.
// The board and key grid tests share one table row type, but the first fills x and y with pixels,
// the second with a text column and row. The scoreboard test writes the win counts straight into
// the game state, so no game has to be played.
struct PixelCase {
    const char* what;
    int x;
    int y;
    int colour;
};

TEST(GameBoard, FrameCellsSeparatorsAndIcons) {
    GameHarness h("");
    h.run([&] {
        h.pc.set_screen_mode(ScreenMode::game);
        // A stone and a marking line from an earlier game, to be painted over.
        h.pc.fill_box(70, 70, 130, 130, 12);
        h.pc.draw_line(100, 100, 300, 300, 10);
        h.game.draw_game_board();
    });
    // The cells reach from (52, 52) to (350, 346) and the five frame rings lie outside them, so
    // ring 5 ends at (355, 351). Pixel (100, 100) lies in the old stone and on the old line, so it
    // shows whether both were painted over. The crossing cases use pixels where the two separators
    // differ: at (151, 148) the column would give 3 and the row gives 7, at (150, 148) the row
    // would give 7 and the column gives 11.
    const std::vector<PixelCase> cases = {
        {"cell interior", 100, 100, 8},
        {"cell interior corner", 52, 52, 8},
        {"last cell corner", 350, 346, 8},
        {"frame ring 1", 51, 200, 7},
        {"frame ring 2", 50, 200, 15},
        {"frame ring 3", 49, 200, 11},
        {"frame ring 4", 48, 200, 3},
        {"frame ring 5", 47, 200, 3},
        {"outside the frame", 46, 200, 0},
        {"frame bottom right", 355, 351, 3},
        {"vertical separator left", 150, 100, 11},
        {"vertical separator middle", 151, 100, 3},
        {"vertical separator right", 152, 100, 7},
        {"second vertical separator", 250, 300, 11},
        {"horizontal separator top", 100, 148, 7},
        {"horizontal separator middle", 100, 149, 3},
        {"horizontal separator bottom", 100, 150, 11},
        {"rows run over the columns 151, 152", 151, 148, 7},
        {"rows run over the columns 251, 252", 252, 249, 3},
        {"columns 150 and 250 run over the rows", 150, 148, 11},
        {"columns 150 and 250 run over the rows (2)", 250, 249, 11},
        {"computer icon", 390, 86, 4},
        {"computer icon rim", 396, 86, 12},
        {"user icon", 390, 118, 2},
        {"user icon rim", 390, 124, 10},
        {"beside the icons", 397, 86, 0},
    };
    for (const PixelCase& c : cases) {
        EXPECT_EQ(h.pixel(c.x, c.y), c.colour) << c.what;
    }
}

// The marker row follows from the two counts: 6 if the computer leads, 8 if the user leads, 7 on a
// tie.
struct ScoreCase {
    int computer;
    int user;
    int marker_row;
};

TEST(Scoreboard, MarkerPointsAtTheLeaderOrBetweenOnATie) {
    const std::vector<ScoreCase> cases = {{0, 0, 7}, {1, 0, 6}, {0, 1, 8}, {2, 2, 7}, {9, 3, 6}, {4, 9, 8}};
    // One screen through all cases, so that a marker left behind would show.
    GameHarness h("");
    h.run([&] { h.pc.set_screen_mode(ScreenMode::game); });
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.computer << ":" << c.user);
        h.game.state.computer_wins = static_cast<std::int16_t>(c.computer);
        h.game.state.user_wins = static_cast<std::int16_t>(c.user);
        h.run([&] { h.game.show_scoreboard(); });
        // The label takes 11 cells from column 51, so the count stands in column 62 and a blank
        // fills the 13th cell. This layout holds for one-digit counts.
        EXPECT_EQ(h.text_at(6, 51, 13), "Computer:  " + std::to_string(c.computer) + " ");
        EXPECT_EQ(h.text_at(8, 51, 13), "Benutzer:  " + std::to_string(c.user) + " ");
        EXPECT_EQ(h.text_colour_at(6, 51), 4);
        EXPECT_EQ(h.text_colour_at(6, 62), 4);
        EXPECT_EQ(h.text_colour_at(8, 51), 2);
        EXPECT_EQ(h.text_colour_at(8, 62), 2);
        for (int row = 6; row <= 8; ++row) {
            // Rows without the marker must be blank: going from 1:0 to 0:1 moves it from row 6 to
            // row 8, and row 6 has to be cleared. The width of 4 counts screen cells, not the
            // bytes of the UTF-8 literal.
            EXPECT_EQ(h.text_at(row, 64, 4), row == c.marker_row ? "◄───" : "    ") << "row " << row;
        }
        EXPECT_EQ(h.text_colour_at(c.marker_row, 64), 15);
        EXPECT_EQ(h.text_colour_at(c.marker_row, 65), 15);
        EXPECT_EQ(h.text_colour_at(c.marker_row, 66), 14);
        EXPECT_EQ(h.text_colour_at(c.marker_row, 67), 14);
    }
}

TEST(KeyGrid, ShowsTheDigitsInTwoColours) {
    GameHarness h("");
    h.run([&] {
        h.pc.set_screen_mode(ScreenMode::game);
        h.pc.fill_box(0, 0, 639, 479, 0);
        h.game.draw_key_grid();
    });
    const std::vector<std::string> rows = {
        "╔═══════════╗", "║ 1 │ 2 │ 3 ║", "║───┼───┼───║", "║ 4 │ 5 │ 6 ║",
        "║───┼───┼───║", "║ 7 │ 8 │ 9 ║", "╚═══════════╝",
    };
    for (int i = 0; i < 7; ++i) EXPECT_EQ(h.text_at(22 + i, 60, 13), rows[static_cast<std::size_t>(i)]);
    // White where the light-cyan strings stop short or the white layers lie on top.
    const std::vector<PixelCase> white = {
        {"top left", 60, 22, 15}, {"top, 65", 65, 22, 15}, {"top, 66", 66, 22, 11},
        {"digit 1", 62, 23, 15}, {"digit 2", 66, 23, 11}, {"right edge", 72, 23, 15},
        {"row 24, 63", 63, 24, 15}, {"row 24, 64", 64, 24, 11}, {"row 24, 71", 71, 24, 15},
        {"digit 4", 62, 25, 15}, {"digit 5", 66, 25, 11}, {"digit 6", 70, 25, 15},
        {"row 26, 69", 69, 26, 11}, {"row 26, 70", 70, 26, 15},
        {"digit 7", 62, 27, 11}, {"digit 9", 70, 27, 11}, {"row 27, 72", 72, 27, 15},
        {"bottom, 71", 71, 28, 11}, {"bottom right", 72, 28, 15},
    };
    // The colour lookup takes the row first, so y goes before x here.
    for (const PixelCase& c : white) EXPECT_EQ(h.text_colour_at(c.y, c.x), c.colour) << c.what;
    EXPECT_EQ(h.display().text_colour(), 15);
}

}  // namespace
}  // namespace kav::testing
