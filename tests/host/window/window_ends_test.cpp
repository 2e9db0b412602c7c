#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "window_game.h"

namespace kav {
namespace {

using namespace std::chrono_literals;

struct SignalCase {
    const char* name;
    int signal;
    // A request to end takes the normal way out, with the closing notice and status 0; the
    // others end the program at once, the locks given back first.
    bool normal_way_out;
};

class WindowEndsBySignal : public testing::WindowGame, public ::testing::WithParamInterface<SignalCase> {};
using WindowEndsAtOnce = testing::WindowGame;

TEST_P(WindowEndsBySignal, GivesTheLocksBack) {
    const SignalCase& c = GetParam();
    ASSERT_EQ(::kill(game->pid(), c.signal), 0);
    const std::optional<int> status = game->wait_for_end(10s);
    ASSERT_TRUE(status) << "the program did not end";
    EXPECT_EQ(locks->read(), testing::locks_at_start) << "the locks found at start are back";
    if (c.normal_way_out) {
        EXPECT_EQ(*status, 0);
        EXPECT_TRUE(closing_notice_shown()) << out();
        EXPECT_EQ(err(), "");
    } else {
        EXPECT_NE(*status, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowEndsBySignal,
                         ::testing::Values(SignalCase{"hangup", SIGHUP, true}, SignalCase{"interrupt", SIGINT, true},
                                           SignalCase{"terminate", SIGTERM, true}, SignalCase{"pipe", SIGPIPE, true},
                                           SignalCase{"user1", SIGUSR1, true}, SignalCase{"alarm", SIGALRM, true},
                                           SignalCase{"quit", SIGQUIT, false}, SignalCase{"abort", SIGABRT, false},
                                           SignalCase{"segfault", SIGSEGV, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two requests arrive before the program can take its next step (it is stopped meanwhile): the
// second cannot wait, and gives the keyboard back from its handler.
TEST_F(WindowEndsAtOnce, WhenASecondRequestComesBeforeTheFirstIsTaken) {
    ASSERT_EQ(::kill(game->pid(), SIGSTOP), 0);
    ASSERT_EQ(::kill(game->pid(), SIGTERM), 0);
    ASSERT_EQ(::kill(game->pid(), SIGHUP), 0);
    ASSERT_EQ(::kill(game->pid(), SIGCONT), 0);
    const std::optional<int> status = game->wait_for_end(10s);
    ASSERT_TRUE(status) << "the program did not end";
    EXPECT_EQ(*status, -1) << "ended by the second signal";
    EXPECT_FALSE(closing_notice_shown());
    EXPECT_EQ(locks->read(), testing::locks_at_start) << "the locks found at start are back";
}

class WindowEnds : public testing::WindowGame {
protected:
    // The X server's failure is told in one message; the program ends its normal way otherwise.
    void expect_the_normal_way_out_with(const std::string& message_start) {
        const std::optional<int> status = game->wait_for_end(10s);
        ASSERT_TRUE(status) << "the program did not end";
        EXPECT_EQ(*status, 1);
        EXPECT_TRUE(closing_notice_shown()) << out();
        const std::string message = err();
        EXPECT_EQ(message.rfind("kavorimentas: " + message_start, 0), 0u) << message;
        EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
        EXPECT_EQ(locks->read(), testing::locks_at_start) << "the locks found at start are back";
    }
};

TEST_F(WindowEnds, WhenAnotherClientDestroysTheWindow) {
    ASSERT_TRUE(title_shown());
    testing::destroy_window(*server, window);
    // Whichever request on the window comes first is refused (the window's, or its drawing's).
    expect_the_normal_way_out_with("the X server refused a request (");
}

// The client's connection is closed by the server (as xkill does).
TEST_F(WindowEnds, WhenTheServerDropsTheConnection) {
    ASSERT_TRUE(title_shown());
    ASSERT_EQ(x("xdotool windowkill " + window).status, 0);
    expect_the_normal_way_out_with("the connection to the X server was lost\n");
}

}  // namespace
}  // namespace kav
