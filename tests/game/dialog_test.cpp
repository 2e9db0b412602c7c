// The level and match-length dialog: accepted keys, dropped keys and what stays on the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_harness.h"
#include "support/trace_reading.h"

namespace kav::testing {
namespace {

// Long enough for either question to be typed out completely.
const std::string typed = "wait 3\n";

struct DialogCase {
    const char* name;
    std::string script;
    int level;
    int games;
};

TEST(LevelDialog, TakesOnlyItsAnswers) {
    const std::vector<DialogCase> cases = {
        {"upper case", typed + "press A\n" + typed + "press 3\n", 1, 3},
        {"lower case", typed + "press e\n" + typed + "press 9\n", 2, 9},
        {"other keys are dropped", typed + "press x\npress 1\npress left\npress enter\npress a\n" + typed +
                                       "press 0\npress 1\npress 2\npress x\npress right\npress e\npress 7\n",
         1, 7},
        {"Ctrl and Alt with a digit give no digit",
         typed + "press a\n" + typed + "press ctrl+3\npress alt+4\npress ctrl+kp5\npress 6\n", 1, 6},
        {"keys typed while a question appears are discarded",
         "press e\npress 4\n" + typed + "press a\npress 8\n" + typed + "press 5\n", 1, 5},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(c.script + "wait 5\n");
        h.game.state.sound_on = switched::on;
        const auto status = h.run([&] {
            h.pc.set_screen_mode(ScreenMode::game);
            h.game.ask_level_and_games();
        });
        ASSERT_FALSE(status.has_value()) << "the dialog did not finish";
        EXPECT_EQ(h.game.state.level, c.level);
        EXPECT_EQ(h.game.state.games_left, c.games);
        const std::string mode = c.level == 1 ? "ANFÄNGER - MODUS" : "EXPERTEN - MODUS";
        EXPECT_EQ(h.text_at(12, 48, 27), " " + mode + std::string(10, ' '));
        EXPECT_EQ(h.text_at(14, 47, 34), "  1. Spiel von " + std::to_string(c.games) + " Spielen" + std::string(10, ' '));
        EXPECT_EQ(h.text_colour_at(12, 49), 7);
        EXPECT_EQ(h.text_colour_at(14, 49), 7);
        EXPECT_EQ(h.display().text_colour(), 7);
        // One confirmation click per answer.
        EXPECT_EQ(traced_frequencies(h.trace()), (std::vector<int>{1000, 2000, 1000, 2000}));
    }
}

TEST(LevelDialog, QuestionsWaitInCyanAndFlashWhiteWhenAnswered) {
    // Alt+X is a hot key of the test that looks at the screen while the dialog waits.
    GameHarness h(typed + "press alt+x\npress e\nwait 0\npress alt+x\n" + typed + "press alt+x\npress 4\nwait 5\n");
    std::vector<std::string> seen;
    h.game.state.sound_on = switched::off;
    h.run([&] {
        h.pc.set_screen_mode(ScreenMode::game);
        h.pc.hot_key(key_flag::alt, 0x2D, [&] {
            seen.push_back(h.text_at(12, 48, 26) + "|" + std::to_string(h.text_colour_at(12, 49)) + "|" +
                           h.text_at(14, 48, 30) + "|" + std::to_string(h.text_colour_at(14, 49)));
        });
        h.game.ask_level_and_games();
    });
    ASSERT_EQ(seen.size(), 3U);
    const std::string no_question(30, ' ');
    EXPECT_EQ(seen[0], "(A)nfänger oder (E)xperte?|11|" + no_question + "|-1");
    // Right after the answer: the question in white until the click and pause are over.
    EXPECT_EQ(seen[1], "(A)nfänger oder (E)xperte?|15|" + no_question + "|-1");
    EXPECT_EQ(seen[2], " EXPERTEN - MODUS" + std::string(9, ' ') + "|7|Wie viele Einzel-Spiele? (3-9)|11");
    EXPECT_TRUE(traced_tones(h.trace()).empty());
}

}  // namespace
}  // namespace kav::testing
