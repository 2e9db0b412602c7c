// The computer's moves: the beginner's random cell and the expert's win-then-block rules.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "board_setup.h"
#include "support/game_harness.h"
#include "support/trace_reading.h"

namespace kav::testing {
namespace {

// Checks which cell the computer takes, how its stone looks and how many random numbers a move
// uses up. A test hands the harness a fixed list of random numbers, sets up a board if it needs
// one, makes one move and then reads the board, the tone trace or the screen. The order of the
// list matters: numbers for drawing a cell come first and, with sound on, one more is taken for
// the tone. The count of numbers used therefore tells a rule move from a chance move.
std::string with_stone(std::string cells, int cell, char side) {
    // Cells are numbered 1 to 9 but the string starts at 0. The string is taken by value, so the
    // caller's board stays as it was.
    cells[static_cast<std::size_t>(cell - 1)] = side;
    return cells;
}

struct RandomCell {
    float r;
    int cell;
};

// The expected cells agree with nine times r, rounded down, plus 1: 0.11 gives 0.99 and so cell 1,
// 0.112 gives 1.008 and so cell 2. The last case is the largest float below 1 and must still land
// on cell 9, not beyond the board.
TEST(BeginnerMove, FirstRandomNumberPicksTheCellOfAnEmptyBoard) {
    const std::vector<RandomCell> cases = {
        {0.0F, 1}, {0.11F, 1}, {0.112F, 2}, {0.2F, 2}, {0.23F, 3}, {0.34F, 4}, {0.45F, 5},
        {0.56F, 6}, {0.67F, 7}, {0.78F, 8}, {0.8F, 8}, {0.89F, 9}, {0.99999994F, 9},
    };
    for (const RandomCell& c : cases) {
        SCOPED_TRACE(c.r);
        // The second number is for the tone, which is why two are used up.
        GameHarness h("", {c.r, 0.5F});
        h.game.state.sound_on = 1;
        h.run([&] { h.game.beginner_move(); });
        EXPECT_EQ(board_text(h.game), with_stone(".........", c.cell, 'o'));
        EXPECT_EQ(h.randoms_used(), 2U);
    }
}

TEST(BeginnerMove, DrawsAgainUntilItHitsTheEmptyCellThenTheTone) {
    // Only cell 7 is free: cells 1, 9, 5 and 4 are drawn and refused first.
    GameHarness h("", {0.0F, 0.95F, 0.5F, 0.4F, 0.7F, 0.999F});
    h.game.state.sound_on = 1;
    h.run([&] {
        set_board(h.game, "xoxoxo.ox");
        h.game.beginner_move();
    });
    EXPECT_EQ(board_text(h.game), "xoxoxooox");
    // Five draws for the cell and one for the tone.
    EXPECT_EQ(h.randoms_used(), 6U);
    const auto tones = traced_tones(h.trace());
    ASSERT_EQ(tones.size(), 1U);
    // The tones in these tests fit 37 plus 200 times the number, rounded down: 0.999 gives 199 +
    // 37 = 236, 0.25 gives 87 and 0.0 gives 37.
    EXPECT_EQ(tones[0].hz, 236);
    EXPECT_NEAR(tones[0].ticks, 0.03, 0.001);
}

TEST(BeginnerMove, SoundOffTakesNoNumberForTheTone) {
    GameHarness h("", {0.45F});
    h.game.state.sound_on = 0;
    h.run([&] { h.game.beginner_move(); });
    EXPECT_EQ(board_text(h.game), "....o....");
    EXPECT_EQ(h.randoms_used(), 1U);
    EXPECT_TRUE(traced_tones(h.trace()).empty());
}

TEST(ComputerStone, IsLightRedWithGreyRimAndRedShadowAndRelabels) {
    // 0.45 picks cell 5, whose centre is (200, 200), and 0.0 gives the tone of 37 Hz.
    GameHarness h("", {0.45F, 0.0F});
    h.game.state.sound_on = 1;
    h.run([&] {
        h.pc.set_screen_mode(ScreenMode::game);
        h.game.beginner_move();
    });
    EXPECT_EQ(h.pixel(200, 200), 12);
    EXPECT_EQ(h.pixel(230, 200), 7);
    EXPECT_EQ(h.pixel(200, 170), 7);
    // The shadow shows two pixels to the right of and below the rim point (230, 200). No board is
    // drawn in this test, so the pixel outside the stone is 0 and not the grey of a cell.
    EXPECT_EQ(h.pixel(232, 202), 4);
    EXPECT_EQ(h.pixel(202, 232), 4);
    EXPECT_EQ(h.pixel(167, 198), 0);  // nothing outside to the upper left
    EXPECT_EQ(h.text_at(6, 51, 8), "Computer");
    EXPECT_EQ(h.text_colour_at(6, 51), 4);
    EXPECT_EQ(traced_frequencies(h.trace()), std::vector<int>{37});
}

struct ExpertCase {
    const char* name;
    const char* board;
    int cell;
};

TEST(ExpertMove, WinsBeforeItBlocksAndFallsBackToChance) {
    // In the fork, x threatens cell 3 through 1-2-3 and cell 7 through 1-4-7, and the row comes
    // first. In the last case cell 3 is already taken, so the pair of o in the top row gives no
    // move; x then threatens 6 through 4-5-6 and 7 through 3-5-7, and again the row is earlier.
    const std::vector<ExpertCase> cases = {
        {"empty board: chance, centre not preferred", ".........", 1},
        {"first line in rule order wins", "oo.oo....", 3},
        {"own win before blocking", "xx....oo.", 9},
        {"win in a later line before a block in an earlier", "xx.oo....", 6},
        {"fork: the earlier line is blocked", "xx.xo...o", 3},
        {"a line with both sides yields no rule", "xxo......", 7},
        {"a taken target is passed over", "ooxxx....", 6},
    };
    for (const ExpertCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 0.0 for a fall back on chance (cell 1 if free, else drawn again at 0.7: cell 7), then the tone.
        GameHarness h("", {0.0F, 0.7F, 0.5F});
        h.game.state.sound_on = 1;
        h.run([&] {
            set_board(h.game, c.board);
            h.game.expert_move();
        });
        EXPECT_EQ(board_text(h.game), with_stone(c.board, c.cell, 'o'));
    }
}

// Runs 8 lines with 3 gaps and 2 sides, 48 boards in all. Whether the pair is the computer's own
// or the user's, the stone must go into the gap.
TEST(ExpertMove, CompletesOrBlocksEveryPairOfEveryLine) {
    const std::array<std::array<int, 3>, 8> lines{{
        {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 4, 7}, {2, 5, 8}, {3, 6, 9}, {1, 5, 9}, {3, 5, 7},
    }};
    for (const auto& line : lines) {
        for (int target = 0; target < 3; ++target) {
            for (const char side : {'o', 'x'}) {
                std::string cells(9, '.');
                for (int i = 0; i < 3; ++i) {
                    if (i != target) cells = with_stone(cells, line[static_cast<std::size_t>(i)], side);
                }
                SCOPED_TRACE(cells);
                GameHarness h("", {0.25F});
                h.game.state.sound_on = 1;
                h.run([&] {
                    set_board(h.game, cells);
                    h.game.expert_move();
                });
                EXPECT_EQ(board_text(h.game), with_stone(cells, line[static_cast<std::size_t>(target)], 'o'));
                // The board alone would not prove this: as a draw, 0.25 also gives cell 3, which
                // is the gap on some of these boards. A chance move would need a second number for
                // its tone.
                EXPECT_EQ(h.randoms_used(), 1U);  // the tone only: no chance involved
                EXPECT_EQ(traced_frequencies(h.trace()), std::vector<int>{87});
            }
        }
    }
}

// A rule move needs no draw and silence needs no tone, so the number supplied stays unused. The
// stone and the computer's label must still be drawn; (300, 100) lies in cell 3.
TEST(ExpertMove, RuleMoveWithSoundOffTakesNoRandomNumber) {
    GameHarness h("", {0.5F});
    h.game.state.sound_on = 0;
    h.run([&] {
        h.pc.set_screen_mode(ScreenMode::game);
        set_board(h.game, "xx.......");
        h.game.expert_move();
    });
    EXPECT_EQ(board_text(h.game), "xxo......");
    EXPECT_EQ(h.randoms_used(), 0U);
    EXPECT_EQ(h.pixel(300, 100), 12);
    EXPECT_EQ(h.text_colour_at(6, 51), 4);
}

}  // namespace
}  // namespace kav::testing
