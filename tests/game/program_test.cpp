// Start-up, the two hot keys and the way out through the closing notice.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/game_harness.h"
#include "support/trace_reading.h"

namespace kav::testing {
namespace {

const std::string closing_notice =
    std::string("\nUnsere aktuelle Freeware finden Sie im Internet:\n\n") + KAVORIMENTAS_WEB_ADDRESS + "\n\n";

// From the title menu (which starts on its first button) to the level prompt, fully typed.
const std::string to_level_prompt =
    "wait 3\npress right\nwait 0.5\npress right\nwait 0.5\npress enter\nwait 6\n";

TEST(ExitProgram, RestoresTheLocksAndLeavesTheClosingNotice) {
    HeadlessOptions options;
    options.locks = LockState{true, true, false};
    GameHarness h(to_level_prompt + "press alt+e\nwait 5\n", {}, options);
    const auto status = h.run([&] { h.game.run_program(); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(h.console(), closing_notice);
    EXPECT_EQ(h.display().mode(), ScreenMode::text);
    EXPECT_EQ(h.text_at(2, 1, 48), "Unsere aktuelle Freeware finden Sie im Internet:");
    EXPECT_EQ(h.host.locks(), (LockState{true, true, false}));
    // Cleared for the run, put back at the end.
    EXPECT_EQ(traced_events(h.trace(), "locks"), (std::vector<std::string>{"locks ", "locks caps,num"}));
    EXPECT_EQ(h.game.state.level, 0);  // Alt+E was not taken as an answer
}

TEST(ExitProgram, ClosingTheWindowLeavesLikeAltE) {
    const std::vector<std::string> endings = {
        "",  // the end of the script closes the window
        "press a\nwait 4\npress 3\nwait 5\n",  // the game waits for a move when the window closes
    };
    for (const std::string& ending : endings) {
        SCOPED_TRACE(ending);
        GameHarness h(to_level_prompt + ending);
        EXPECT_EQ(h.run([&] { h.game.run_program(); }), 0);
        EXPECT_EQ(h.console(), closing_notice);
    }
}

TEST(HotKeys, AltSTwiceFallsThenRisesAndSoundObeys) {
    // Sound off for the level answer (no click), on again for the number answer (a click).
    GameHarness h(to_level_prompt + "press alt+s\nwait 1\npress a\nwait 4\npress alt+s\nwait 1\npress 3\nwait 1\n");
    h.run([&] { h.game.run_program(); });
    const auto tones = traced_tones(h.trace());
    const std::vector<int> hz = {160, 80, 40, 300, 400, 500, 1000, 2000};
    const std::vector<double> ticks = {0.8, 1.0, 0.5, 0.2, 0.4, 0.8, 0.05, 0.05};
    ASSERT_GE(tones.size(), hz.size());
    for (std::size_t i = 0; i < hz.size(); ++i) {
        EXPECT_EQ(tones[i].hz, hz[i]) << i;
        EXPECT_NEAR(tones[i].ticks, ticks[i], 0.001) << i;
    }
    EXPECT_EQ(h.game.state.sound_on, switched::on);
    EXPECT_EQ(h.game.state.level, level::beginner);
    EXPECT_EQ(h.game.state.games_left, 3);
}

TEST(HotKeys, CapsLockInPlayTurnsAltEIntoAnOrdinaryKey) {
    GameHarness h(to_level_prompt + "press capslock\npress alt+e\nwait 1\npress capslock\npress alt+e\nwait 5\n");
    const auto status = h.run([&] { h.game.run_program(); });
    EXPECT_EQ(status, 0);
    const auto keys = traced_events(h.trace(), "key");
    EXPECT_NE(std::find(keys.begin(), keys.end(), "key 0,18"), keys.end());
    EXPECT_EQ(h.console(), closing_notice);
}

struct Interrupted {
    const char* where;
    std::string script;
    std::function<void(Game&)> step;
    double ends_before;
};

TEST(HotKeys, AltEEndsTheProgramFromAnyWait) {
    const std::vector<Interrupted> cases = {
        {"level prompt", "wait 3\npress alt+e\n", [](Game& g) { g.ask_level_and_games(); }, 3.1},
        {"half-typed question", "wait 0.5\npress alt+e\n", [](Game& g) { g.ask_level_and_games(); }, 0.6},
        {"number prompt", "wait 3\npress e\nwait 4\npress alt+e\n", [](Game& g) { g.ask_level_and_games(); }, 7.1},
        {"coin flip", "wait 0.12\npress alt+e\n", [](Game& g) { g.coin_flip(); }, 0.2},
        {"pause", "wait 0.5\npress alt+e\n", [](Game& g) { g.pause_seconds(1); }, 0.6},
        {"move entry", "wait 2\npress alt+e\n", [](Game& g) { g.user_move(); }, 2.1},
    };
    for (const Interrupted& c : cases) {
        SCOPED_TRACE(c.where);
        GameHarness h(c.script + "wait 20\n", {0.99F});
        h.game.state.sound_on = switched::on;
        const auto status = h.run([&] {
            h.pc.hot_key(key_flag::alt, 0x12, [&] { h.game.exit_program(); });
            h.pc.set_screen_mode(ScreenMode::game);
            c.step(h.game);
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(h.console(), closing_notice);
        EXPECT_LT(h.host.now(), c.ends_before);
        if (std::string(c.where) == "coin flip") {
            EXPECT_LT(traced_tones(h.trace()).size(), 14U);  // fewer than the seven steps' clicks
        }
    }
}

}  // namespace
}  // namespace kav::testing
