// The user's move: which keys set a stone, which are dropped, and how the stone is drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board_setup.h"
#include "support/game_harness.h"
#include "support/trace_reading.h"

namespace kav::testing {
namespace {

struct KeyCase {
    const char* name;
    const char* start;  // the board before the move
    const char* keys;   // pressed one at a time, each while the move waits
    const char* result;
};

// A script pressing the blank-separated keys one by one: the wait after each press hands the
// next key over only at the program's next wait.
std::string one_by_one(const std::string& keys) {
    std::string script;
    std::size_t start = 0;
    while (start < keys.size()) {
        const std::size_t end = std::min(keys.find(' ', start), keys.size());
        script += "press " + keys.substr(start, end - start) + "\nwait 0\n";
        start = end + 1;
    }
    return script;
}

TEST(UserMove, TakesTheFirstDigitOfAnEmptyCell) {
    const std::vector<KeyCase> cases = {
        {"digit 5", ".........", "5", "....x...."},
        {"taken cells of either side are refused", "o...x....", "1 5 9", "o...x...x"},
        {"letters, blanks and control keys do nothing", ".........", "a space enter esc 0 3", "..x......"},
        {"cursor keys do nothing", ".........", "left right up down 7", "......x.."},
        {"an extended key counts by its scan code (Alt+N is 0x31)", ".........", "alt+n", "x........"},
        {"keypad with Num Lock off sends no digits", ".........", "kp5 kp1 2", ".x......."},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(one_by_one(c.keys), {0.5F});
        h.game.state.sound_on = switched::on;
        const auto status = h.run([&] {
            set_board(h.game, c.start);
            h.game.user_move();
        });
        EXPECT_FALSE(status.has_value()) << "the move was never made";
        EXPECT_EQ(board_text(h.game), c.result);
    }
}

TEST(UserMove, KeypadWorksOnceNumLockIsOn) {
    GameHarness h("press kp5\n", {0.5F});
    h.run([&] {
        h.pc.set_key_flags(key_flag::num_lock);
        h.game.user_move();
    });
    EXPECT_EQ(board_text(h.game), "....x....");
}

TEST(UserMove, KeysTypedAheadAreNotTheMove) {
    GameHarness h("press 3\npress 5\nwait 0\npress 7\n", {0.5F});
    h.run([&] {
        h.pc.idle();  // the 3 and the 5 arrive together before the move is asked for
        h.game.user_move();
    });
    EXPECT_EQ(board_text(h.game), "......x..");
}

TEST(UserMove, DrawsTheGreenStoneSoundsAndRelabels) {
    for (const int sound : {1, 0}) {
        SCOPED_TRACE(sound);
        GameHarness h("press 5\n", {0.999F});
        h.game.state.sound_on = static_cast<std::int16_t>(sound);
        h.run([&] {
            h.pc.set_screen_mode(ScreenMode::game);
            h.game.user_move();
        });
        EXPECT_EQ(h.pixel(200, 200), 2);
        EXPECT_EQ(h.pixel(230, 200), 10);
        EXPECT_EQ(h.pixel(200, 230), 10);
        EXPECT_EQ(h.pixel(232, 202), 2);  // the crescent to the lower right
        EXPECT_EQ(h.pixel(168, 198), 0);
        EXPECT_EQ(h.text_at(8, 51, 8), "Benutzer");
        EXPECT_EQ(h.text_colour_at(8, 51), 2);
        const auto tones = traced_tones(h.trace());
        if (sound == 1) {
            ASSERT_EQ(tones.size(), 1U);
            EXPECT_EQ(tones[0].hz, 236);
            EXPECT_NEAR(tones[0].ticks, 0.6, 0.001);
        } else {
            EXPECT_TRUE(tones.empty());
            EXPECT_EQ(h.randoms_used(), 0U);
        }
    }
}

}  // namespace
}  // namespace kav::testing
