// The computer's moves: the beginner's random cell and the expert's win-then-block rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_setup.h"
#include "support/game_harness.h"
#include "support/trace_reading.h"

namespace kav::testing {
namespace {

// Feeds the harness a fixed list of random numbers and checks which cell the computer takes, how
// many numbers it uses and what it draws and plays. A chance move uses one number per draw until
// an empty cell is hit, and with sound on one more sets the pitch of the tone. The count of
// numbers used therefore tells a rule move from a chance move.
TEST(BeginnerMove, DrawsAgainUntilItHitsTheEmptyCellThenTheTone) {
    // Only cell 7 is free: cells 1, 9, 5 and 4 are drawn and refused first.
    GameHarness h("", {0.0F, 0.95F, 0.5F, 0.4F, 0.7F, 0.999F});
    h.game.state.sound_on = switched::on;
    h.run([&] {
        set_board(h.game, "xoxoxo.ox");
        h.game.beginner_move();
    });
    EXPECT_EQ(board_text(h.game), "xoxoxooox");
    EXPECT_EQ(h.randoms_used(), 6U);
    const auto tones = traced_tones(h.trace());
    ASSERT_EQ(tones.size(), 1U);
    // The expected pitches fit 37 plus the whole part of 200 times the number: 0.999 gives 199 +
    // 37 = 236.
    EXPECT_EQ(tones[0].hz, 236);
    EXPECT_NEAR(tones[0].ticks, 0.03, 0.001);
}

// Nine times 0.45 is 4.05, whose whole part 4 names the fifth cell.
TEST(BeginnerMove, SoundOffTakesNoNumberForTheTone) {
    GameHarness h("", {0.45F});
    h.game.state.sound_on = switched::off;
    h.run([&] { h.game.beginner_move(); });
    EXPECT_EQ(board_text(h.game), "....o....");
    EXPECT_EQ(h.randoms_used(), 1U);
    EXPECT_TRUE(traced_tones(h.trace()).empty());
}

TEST(ComputerStone, IsLightRedWithGreyRimAndRedShadowAndRelabels) {
    GameHarness h("", {0.45F, 0.0F});
    h.game.state.sound_on = switched::on;
    h.run([&] {
        h.pc.set_screen_mode(ScreenMode::game);
        h.game.beginner_move();
    });
    // The 0.45 puts the stone in cell 5, centred on (200, 200). The rim is read 30 pixels right of
    // and above the centre, the shadow at the same distance from a point shifted by 2 both ways.
    EXPECT_EQ(h.pixel(200, 200), 12);
    EXPECT_EQ(h.pixel(230, 200), 7);
    EXPECT_EQ(h.pixel(200, 170), 7);
    EXPECT_EQ(h.pixel(232, 202), 4);
    EXPECT_EQ(h.pixel(202, 232), 4);
    EXPECT_EQ(h.pixel(167, 198), 0);  // nothing outside to the upper left
    EXPECT_EQ(h.text_at(6, 51, 8), "Computer");
    EXPECT_EQ(h.text_colour_at(6, 51), 4);
    EXPECT_EQ(traced_frequencies(h.trace()), std::vector<int>{37});
}

// The user's pair in cells 1 and 2 is already closed by the stone in cell 3, so there is nothing
// to win or block.
TEST(ExpertMove, FallsBackToChanceWhenNoRuleHolds) {
    // 0.0 names cell 1, taken here, so the beginner draws again: 0.7 names cell 7; then the tone.
    GameHarness h("", {0.0F, 0.7F, 0.5F});
    h.game.state.sound_on = switched::on;
    h.run([&] {
        set_board(h.game, "xxo......");
        h.game.expert_move();
    });
    EXPECT_EQ(board_text(h.game), "xxo...o..");
    EXPECT_EQ(h.randoms_used(), 3U);
}

TEST(ExpertMove, RuleMoveTakesOneRandomNumberForTheTone) {
    GameHarness h("", {0.25F});
    h.game.state.sound_on = switched::on;
    h.run([&] {
        set_board(h.game, "oo.......");
        h.game.expert_move();
    });
    EXPECT_EQ(board_text(h.game), "ooo......");
    EXPECT_EQ(h.randoms_used(), 1U);  // no chance involved
    // The only number goes to the pitch: 200 times 0.25 is 50, plus 37.
    EXPECT_EQ(traced_frequencies(h.trace()), std::vector<int>{87});
}

TEST(ExpertMove, RuleMoveWithSoundOffTakesNoRandomNumber) {
    // Must stay unused: as a chance move 0.5 would name cell 5, not the blocking cell 3.
    GameHarness h("", {0.5F});
    h.game.state.sound_on = switched::off;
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
