#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "host/x11_locks.h"
#include "support/process.h"
#include "support/x_session.h"

namespace kav {
namespace {

using namespace std::chrono_literals;
using testing::Background;
using testing::eventually;

// The game in its window under a virtual X server, on the title screen with the keyboard's
// locks taken over (both off), the window focused.
class WindowLocks : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto missing = testing::missing_window_tools(dir.path)) GTEST_SKIP() << *missing;
        server = std::make_unique<testing::XServer>(dir.path);
        ASSERT_TRUE(server->ready()) << "the X server did not start";
        locks = X11Locks::open(server->display().c_str());
        ASSERT_TRUE(locks);
        locks->write(LockState{true, true, false});
        game = std::make_unique<Background>(std::vector<std::string>{KAVORIMENTAS_BINARY},
                                             testing::window_environment(*server, dir.path / "sound.raw"),
                                             dir.path);
        const testing::RunResult search = x("timeout 20 xdotool search --sync --pid " + std::to_string(game->pid()));
        ASSERT_EQ(search.status, 0) << "no window appeared";
        window = search.out.substr(0, search.out.find('\n'));
        ASSERT_EQ(x("xdotool windowfocus --sync " + window).status, 0);
        ASSERT_TRUE(eventually([&] { return locks->read() == LockState{}; })) << "the game takes the locks over";
    }

    testing::RunResult x(const std::string& command) { return server->run(command); }

    // Alt+E ends the program only while Caps Lock and Num Lock are off.
    bool alt_e_ends_the_program() {
        EXPECT_EQ(x("xdotool key alt+e").status, 0);
        return game->wait_for_end(2s).has_value();
    }

    void expect_a_clean_end() {
        EXPECT_EQ(game->wait_for_end(10s), std::optional<int>(0));
        EXPECT_NE(testing::read_file(dir.path / "stdout.txt").find("Unsere aktuelle Freeware"), std::string::npos);
        EXPECT_EQ(locks->read(), (LockState{true, true, false})) << "the locks found at start are back";
    }

    testing::ScratchDir dir{"window_locks"};
    std::unique_ptr<testing::XServer> server;
    std::unique_ptr<X11Locks> locks;
    std::unique_ptr<Background> game;
    std::string window;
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
