// The end-of-game check: the eight lines, their markings, the announcements and their scoring.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "board_setup.h"
#include "support/game_harness.h"
#include "support/trace_reading.h"

namespace kav::testing {
namespace {

// Runs check_game_end on prepared boards and reads the outcome from the game state, the pixels,
// the text and the traced tones. A board is nine characters for cells 1 to 9, with x for the user,
// o for the computer and a dot for an empty cell. board_with_line builds the boards for the
// parameterised test of the eight lines, while the other tests spell theirs out. Each run selects
// the game screen and sets the board before the check, and the harness is read once the run has
// ended.
std::string board_with_line(std::array<int, 3> line, char side) {
    std::string cells(9, '.');
    for (const int k : line) cells[static_cast<std::size_t>(k - 1)] = side;
    return cells;
}

struct LineCase {
    std::array<int, 3> cells;
};

class WonLine : public ::testing::TestWithParam<LineCase> {};

// Each side gets its own harness, so the win counters start at zero and the second pass cannot
// inherit the first one's score or marking.
TEST_P(WonLine, IsMarkedAndScoredForEitherSide) {
    const auto line = GetParam().cells;
    for (const char side : {'x', 'o'}) {
        GameHarness h("wait 30\n");  // time for the announcement to be typed
        h.game.state.sound_on = switched::on;
        h.run([&] {
            h.pc.set_screen_mode(ScreenMode::game);
            set_board(h.game, board_with_line(line, side));
            h.game.check_game_end();
        });
        const bool user = side == 'x';
        EXPECT_EQ(h.game.state.game_over, game_state::decided);
        EXPECT_EQ(h.game.state.user_wins, user ? 1 : 0);
        EXPECT_EQ(h.game.state.computer_wins, user ? 0 : 1);
        // A point a quarter of the way along the marking line, clear of the middle cell.
        const Point from = cell_centre(line[0]);
        const Point to = cell_centre(line[2]);
        // With the centres of cells 1 and 3 at (100, 100) and (300, 100), this gives (150, 100).
        // The division comes after the subtraction, so lines running right to left, such as 3-5-7,
        // work as well.
        const Point quarter{from.x + (to.x - from.x) / 4, from.y + (to.y - from.y) / 4};
        EXPECT_EQ(h.pixel(quarter.x, quarter.y), user ? 10 : 4) << "side " << side;
        EXPECT_EQ(h.pixel(from.x, from.y), user ? 10 : 4);
        EXPECT_EQ(h.pixel(to.x, to.y), user ? 10 : 4);
    }
}

// The ends of a line must come first and last in its triple, because the test takes them as the
// ends of the marking.
INSTANTIATE_TEST_SUITE_P(EightLines, WonLine,
                         ::testing::Values(LineCase{{1, 2, 3}}, LineCase{{4, 5, 6}}, LineCase{{7, 8, 9}},
                                           LineCase{{1, 4, 7}}, LineCase{{2, 5, 8}}, LineCase{{3, 6, 9}},
                                           LineCase{{1, 5, 9}}, LineCase{{3, 5, 7}}));

struct Announcement {
    const char* board;
    const char* text;
    int colour;
    // play_game reads this value: after 5 the computer opens, after 1 the user, and after 0 the
    // coin flip decides.
    int next_starter;
    int user_wins;
    int computer_wins;
};

TEST(Announcement, TypesScoresAndSetsTheNextOpener) {
    const std::vector<Announcement> cases = {
        {"xxxoo....", "Sie haben gewonnen!", 10, 5, 1, 0},
        {"xx.ooo.x.", "Sie haben verloren!", 12, 1, 0, 1},
        {"xoxxooox", "Unentschieden!     ", 9, 0, 0, 0},
    };
    for (const Announcement& c : cases) {
        SCOPED_TRACE(c.text);
        std::string cells = c.board;
        // The draw becomes xoxxoooxx, a full board on which neither side holds a line.
        if (cells.size() == 8) cells += 'x';  // the ninth stone fills the board
        GameHarness h("wait 30\n");  // time for the announcement to be typed
        h.game.state.sound_on = switched::on;
        h.game.state.next_starter = 3;  // any value the announcement must replace
        h.run([&] {
            h.pc.set_screen_mode(ScreenMode::game);
            set_board(h.game, cells);
            h.game.check_game_end();
        });
        EXPECT_EQ(h.text_at(19, 49, 19), c.text);
        // Fourteen columns span the whole word of the draw text, whose five trailing blanks bring
        // it to the 19 columns compared above. Blank cells are skipped, as they show no text
        // colour.
        for (int column = 49; column < 49 + 14; ++column) {
            if (h.text_at(19, column, 1) != " ") {
                EXPECT_EQ(h.text_colour_at(19, column), c.colour);
            }
        }
        EXPECT_EQ(h.game.state.next_starter, c.next_starter);
        EXPECT_EQ(h.game.state.user_wins, c.user_wins);
        EXPECT_EQ(h.game.state.computer_wins, c.computer_wins);
        EXPECT_EQ(h.game.state.game_over, game_state::decided);
        EXPECT_FALSE(traced_tones(h.trace()).empty());  // with sound on
    }
}

// The board holds a complete user line, so only the decided state can keep the check from scoring
// it. The 7 is none of the values an announcement sets (0, 1 or 5), so any write would show.
TEST(CheckGameEnd, DoesNothingOnceTheGameIsDecided) {
    GameHarness h("wait 30\n");
    h.game.state.sound_on = switched::on;
    h.game.state.game_over = game_state::decided;
    h.game.state.next_starter = 7;
    h.run([&] {
        h.pc.set_screen_mode(ScreenMode::game);
        set_board(h.game, "xxxoo....");
        h.game.check_game_end();
    });
    EXPECT_EQ(h.game.state.user_wins, 0);
    EXPECT_EQ(h.game.state.next_starter, 7);
    EXPECT_EQ(h.pixel(150, 100), 0);  // no marking line
    EXPECT_TRUE(traced_tones(h.trace()).empty());
}

// The user holds both 1-2-3 and 1-5-9 here, yet the win counts once. The two pixels lie a quarter
// of the way along each line.
TEST(CheckGameEnd, DoubleLineMarksOnlyTheFirstLine) {
    GameHarness h("wait 30\n");  // time for the announcement to be typed
    h.run([&] {
        h.pc.set_screen_mode(ScreenMode::game);
        set_board(h.game, "xxxoxooox");
        h.game.check_game_end();
    });
    EXPECT_EQ(h.game.state.user_wins, 1);
    EXPECT_EQ(h.pixel(150, 100), 10);  // on 1-2-3
    EXPECT_EQ(h.pixel(150, 150), 0);   // on 1-5-9: not marked
    EXPECT_EQ(h.text_at(19, 49, 19), "Sie haben gewonnen!");
}

// The computer holds 1-2-3, so score, next opener, marking and text must come out as they do with
// sound on.
TEST(CheckGameEnd, SoundOffChangesOnlyTheTones) {
    GameHarness h("wait 30\n");  // time for the announcement to be typed
    h.game.state.sound_on = switched::off;
    h.run([&] {
        h.pc.set_screen_mode(ScreenMode::game);
        set_board(h.game, "oooxx.x..");
        h.game.check_game_end();
    });
    EXPECT_TRUE(traced_tones(h.trace()).empty());
    EXPECT_EQ(h.game.state.computer_wins, 1);
    EXPECT_EQ(h.game.state.next_starter, 1);
    EXPECT_EQ(h.pixel(150, 100), 4);
    EXPECT_EQ(h.text_at(19, 49, 19), "Sie haben verloren!");
}

}  // namespace
}  // namespace kav::testing
