// Pauses on the tick clock, also across midnight, and the typewriter text.

#include <gtest/gtest.h>

#include <vector>

#include "support/game_harness.h"

namespace kav::testing {
namespace {

constexpr double tick = 1.0 / 18.2;

struct PauseCase {
    double start_time_of_day;
    int seconds;
};

TEST(PauseSeconds, LastsItsLengthAlsoAcrossMidnight) {
    const std::vector<PauseCase> cases = {
        {12 * 3600.0, 0}, {12 * 3600.0, 1}, {86399.0, 1}, {86399.99, 1}, {86399.99, 0}, {86400.0 - tick / 2, 0},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start_time_of_day << " + " << c.seconds);
        HeadlessOptions options;
        options.start_time_of_day = c.start_time_of_day;
        GameHarness h("wait 10\n", {}, options);
        const auto status = h.run([&] { h.game.pause_seconds(c.seconds); });
        ASSERT_FALSE(status.has_value()) << "the pause did not end";
        const double elapsed = h.host.now();
        // Ends on the first tick whose reading is past start + n: up to one tick early or late.
        EXPECT_GT(elapsed, c.seconds - tick - 1e-6);
        EXPECT_LT(elapsed, c.seconds + tick + 1e-6);
        EXPECT_GT(elapsed, 0.0);
    }
}

TEST(PauseSeconds, ZeroTwiceEndsOnTwoSuccessiveTicks) {
    GameHarness h("wait 10\n");
    double first = 0;
    h.run([&] {
        h.game.pause_seconds(0);
        first = h.host.now();
        h.game.pause_seconds(0);
    });
    EXPECT_NEAR(h.host.now() - first, tick, 1e-6);
}

TEST(PauseSeconds, AltEEndsThePauseAtOnce) {
    GameHarness h("wait 0.5\npress alt+e\nwait 10\n");
    const auto status = h.run([&] {
        h.pc.hot_key(key_flag::alt, 0x12, [&] { h.game.exit_program(); });
        h.game.pause_seconds(1);
    });
    EXPECT_EQ(status, 0);
    EXPECT_LT(h.host.now(), 0.6);
}

TEST(TypeText, LeavesTheTextInItsColourAndTheCursorAfterIt) {
    GameHarness h("wait 10\n");
    h.run([&] {
        h.pc.set_screen_mode(ScreenMode::game);
        h.pc.locate(1, 1);
        h.game.type_text("abc", 11);
    });
    EXPECT_EQ(h.text_at(1, 1, 4), "abc ");
    for (int column = 1; column <= 3; ++column) EXPECT_EQ(h.text_colour_at(1, column), 11);
    EXPECT_EQ(h.display().cursor_column(), 4);
    EXPECT_EQ(h.display().cursor_row(), 1);
    EXPECT_EQ(h.display().text_colour(), 11);
    // One tick per character, each shown white until the tick.
    EXPECT_GT(h.host.now(), 2 * tick);
    EXPECT_LT(h.host.now(), 3 * tick + 1e-6);
}

TEST(TypeText, EachCharacterIsWhiteUntilTheNextTick) {
    // Alt+X is a hot key of the test that looks at the screen in the middle of the typing.
    GameHarness h("press alt+x\nwait 10\n");
    std::vector<int> colours_seen;
    h.run([&] {
        h.pc.set_screen_mode(ScreenMode::game);
        h.pc.hot_key(key_flag::alt, 0x2D, [&] { colours_seen.push_back(h.text_colour_at(3, 5)); });
        h.pc.locate(3, 5);
        h.game.type_text("Q", 9);
    });
    EXPECT_EQ(colours_seen, std::vector<int>{15});
    EXPECT_EQ(h.text_colour_at(3, 5), 9);
}

TEST(TypeText, EmptyTextLeavesTheColour) {
    GameHarness h("");
    h.run([&] {
        h.pc.set_screen_mode(ScreenMode::game);
        h.pc.set_text_colour(3);
        h.game.type_text("", 11);
    });
    EXPECT_EQ(h.display().text_colour(), 3);
    EXPECT_EQ(h.host.now(), 0.0);
}

}  // namespace
}  // namespace kav::testing
