#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "window_game.h"

namespace kav {
namespace {

using namespace std::chrono_literals;
using testing::eventually;

class WindowLocks : public testing::WindowGame {
protected:
    // Alt+E ends the program only while Caps Lock and Num Lock are off.
    bool alt_e_ends_the_program() {
        EXPECT_EQ(x("xdotool key alt+e").status, 0);
        return game->wait_for_end(2s).has_value();
    }

    void expect_a_clean_end() {
        EXPECT_EQ(game->wait_for_end(10s), std::optional<int>(0));
        EXPECT_TRUE(closing_notice_shown());
        EXPECT_EQ(locks->read(), testing::locks_at_start) << "the locks found at start are back";
    }
};

// Bursts of Caps Lock presses within one tick of the server's clock, which SDL takes for one
// press and its repeats: whatever the program saw of them, its idea of Caps Lock is the
// keyboard's.
TEST_F(WindowLocks, FollowABurstOfLockPresses) {
    testing::press_at_once(*server, "Caps_Lock", 41);
    ASSERT_TRUE(eventually([&] { return locks->read().caps; })) << "an odd number of presses leaves Caps Lock on";
    EXPECT_FALSE(alt_e_ends_the_program()) << "Alt+E with Caps Lock on";
    testing::press_at_once(*server, "Caps_Lock", 40);
    ASSERT_TRUE(locks->read().caps);
    ASSERT_EQ(x("xdotool key Caps_Lock").status, 0);
    ASSERT_FALSE(locks->read().caps);
    EXPECT_TRUE(alt_e_ends_the_program()) << "Alt+E with Caps Lock off again";
    expect_a_clean_end();
}

// Caps Lock switched on while another window has the keyboard, then back to the game.
TEST_F(WindowLocks, FollowALockChangedInAnotherWindow) {
    testing::unfocus_all(*server);
    std::this_thread::sleep_for(300ms);
    locks->write(LockState{true, false, false});
    ASSERT_EQ(x("xdotool windowfocus --sync " + window).status, 0);
    EXPECT_FALSE(alt_e_ends_the_program()) << "Alt+E with Caps Lock on";
    locks->write(LockState{});
    EXPECT_TRUE(alt_e_ends_the_program()) << "Alt+E with Caps Lock off again";
    expect_a_clean_end();
}

}  // namespace
}  // namespace kav
