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

std::string board_with_line(std::array<int, 3> line, char side) {
    std::string cells(9, '.');
    for (const int k : line) cells[static_cast<std::size_t>(k - 1)] = side;
    return cells;
}

// The cells must be listed from one end of the line to the other, because the test takes the first
// and third as the ends of the marking.
struct LineCase {
    std::array<int, 3> cells;
};

class WonLine : public ::testing::TestWithParam<LineCase> {};

// Each side gets its own harness, so the win counters are compared with 1 and 0 and not with
// totals carried over from the other side.
TEST_P(WonLine, IsMarkedAndScoredForEitherSide) {
    const auto line = GetParam().cells;
    for (const char side : {'x', 'o'}) {
        GameHarness h("wait 30\n");  // time for the announcement to be typed
        h.game.state.sound_on = 1;
        h.run([&] {
            h.pc.set_screen_mode(ScreenMode::game);
            // This fills only the board array and draws no stones, so the coloured pixels read
            // afterwards come from the marking that check_game_end draws.
            set_board(h.game, board_with_line(line, side));
            h.game.check_game_end();
        });
        const bool user = side == 'x';
        EXPECT_EQ(h.game.state.game_over, 1);
        EXPECT_EQ(h.game.state.user_wins, user ? 1 : 0);
        EXPECT_EQ(h.game.state.computer_wins, user ? 0 : 1);
        // A point a quarter of the way along the marking line, clear of the middle cell.
        const Point from = cell_centre(line[0]);
        const Point to = cell_centre(line[2]);
        const Point quarter{from.x + (to.x - from.x) / 4, from.y + (to.y - from.y) / 4};
        EXPECT_EQ(h.pixel(quarter.x, quarter.y), user ? 10 : 4) << "side " << side;
        EXPECT_EQ(h.pixel(from.x, from.y), user ? 10 : 4);
        EXPECT_EQ(h.pixel(to.x, to.y), user ? 10 : 4);
    }
}

INSTANTIATE_TEST_SUITE_P(EightLines, WonLine,
                         ::testing::Values(LineCase{{1, 2, 3}}, LineCase{{4, 5, 6}}, LineCase{{7, 8, 9}},
                                           LineCase{{1, 4, 7}}, LineCase{{2, 5, 8}}, LineCase{{3, 6, 9}},
                                           LineCase{{1, 5, 9}}, LineCase{{3, 5, 7}}));

// hz and ticks are parallel lists, one entry per tone in playing order. The end-to-end test counts
// outcomes by single tones from these tunes (800 Hz for 0.2 ticks, 60 Hz for 2 ticks, 200 Hz for 1
// tick), so a changed tune must be changed there too.
struct Announcement {
    const char* board;
    const char* text;
    int colour;
    std::vector<int> hz;
    std::vector<double> ticks;
    int next_starter;
    int user_wins;
    int computer_wins;
};

TEST(Announcement, TypesScoresAndSetsTheNextOpener) {
    const std::vector<Announcement> cases = {
        {"xxxoo....", "Sie haben gewonnen!", 10, {100, 200, 300, 400, 800}, {0.2, 0.2, 0.2, 0.2, 0.2}, 5, 1, 0},
        {"xx.ooo.x.", "Sie haben verloren!", 12, {100, 90, 80, 70, 60}, {0.2, 0.2, 0.2, 0.2, 2.0}, 1, 0, 1},
        {"xoxxooox", "Unentschieden!     ", 9, {100, 200, 100}, {1.0, 1.0, 1.0}, 0, 0, 0},
    };
    for (const Announcement& c : cases) {
        SCOPED_TRACE(c.text);
        std::string cells = c.board;
        // Only the draw board is written with eight stones. With the added 'x' it becomes
        // "xoxxoooxx", five user and four computer stones without three in a line; left at eight,
        // it would not count as a draw.
        if (cells.size() == 8) cells += 'x';  // the ninth stone fills the board
        GameHarness h("wait 30\n");  // time for the announcement to be typed
        h.game.state.sound_on = 1;
        h.game.state.next_starter = 3;  // any value the announcement must replace
        h.run([&] {
            h.pc.set_screen_mode(ScreenMode::game);
            set_board(h.game, cells);
            h.game.check_game_end();
        });
        EXPECT_EQ(h.text_at(19, 49, 19), c.text);
        // The range is the 14 columns that the shortest text, "Unentschieden!", fills. Blanks are
        // skipped because they show no text colour: in "Sie haben gewonnen!" those are columns 52
        // and 58.
        for (int column = 49; column < 49 + 14; ++column) {
            if (h.text_at(19, column, 1) != " ") {
                EXPECT_EQ(h.text_colour_at(19, column), c.colour);
            }
        }
        EXPECT_EQ(h.game.state.next_starter, c.next_starter);
        EXPECT_EQ(h.game.state.user_wins, c.user_wins);
        EXPECT_EQ(h.game.state.computer_wins, c.computer_wins);
        EXPECT_EQ(h.game.state.game_over, 1);
        const auto tones = traced_tones(h.trace());
        // The count has to stop the test on a mismatch, since the loop below uses the index of
        // each traced tone to read the expected lists.
        ASSERT_EQ(tones.size(), c.hz.size());
        for (std::size_t i = 0; i < tones.size(); ++i) {
            EXPECT_EQ(tones[i].hz, c.hz[i]);
            EXPECT_NEAR(tones[i].ticks, c.ticks[i], 0.001);
        }
    }
}

struct Position {
    const char* name;
    const char* board;
    int game_over_before;
    int game_over;
    int user_wins;
    int computer_wins;
    int next_starter;
};

// The starting next_starter of 7 is none of the values an announcement sets (5, 1 or 0), so
// finding 7 afterwards proves that nothing was announced.
TEST(CheckGameEnd, EdgeCases) {
    // A line takes precedence over a full board: "xxooxxoox" has nine stones, but 1-5-9 belongs to
    // the user, so next_starter becomes 5 and not the 0 of a draw. Two lines completed at once
    // still score a single point.
    const std::vector<Position> cases = {
        // The fifth user stone in cell 1 completes 1-2-3 and 1-5-9 and fills the board.
        {"double line on a full board", "xxxoxooox", 0, 1, 1, 0, 5},
        {"win with the last stone is no draw", "xxooxxoox", 0, 1, 1, 0, 5},
        {"eight stones are no draw", "xoxxooox.", 0, 0, 0, 0, 7},
        {"mixed lines count for nothing", "xoxxoxoxo", 0, 1, 0, 0, 0},
        {"nothing once the game is over", "xxxoo....", 1, 1, 0, 0, 7},
    };
    for (const Position& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h("wait 30\n");  // time for the announcement to be typed
        h.game.state.sound_on = 1;
        h.game.state.game_over = static_cast<std::int16_t>(c.game_over_before);
        h.game.state.next_starter = 7;
        h.run([&] {
            h.pc.set_screen_mode(ScreenMode::game);
            set_board(h.game, c.board);
            h.game.check_game_end();
        });
        EXPECT_EQ(h.game.state.game_over, c.game_over);
        EXPECT_EQ(h.game.state.user_wins, c.user_wins);
        EXPECT_EQ(h.game.state.computer_wins, c.computer_wins);
        EXPECT_EQ(h.game.state.next_starter, c.next_starter);
    }
}

// Both points lie on lines the user has completed, so the colours tell which one was marked.
// Nothing else is drawn at (150, 150) here, so it keeps the background colour 0.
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

// The computer holds 1-2-3 here. Score, next opener, marking and text must come out as they do
// with sound on, while the trace holds no tone at all.
TEST(CheckGameEnd, SoundOffChangesOnlyTheTones) {
    GameHarness h("wait 30\n");  // time for the announcement to be typed
    h.game.state.sound_on = 0;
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
