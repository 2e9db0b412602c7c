// The match and game loop: coin flip, openers, the game line through a match, the play-again prompt.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_setup.h"
#include "support/game_harness.h"
#include "support/trace_reading.h"

namespace kav::testing {
namespace {

int clicks(const std::string& trace) {
    int count = 0;
    for (const int hz : traced_frequencies(trace)) count += hz == 2000 ? 1 : 0;
    return count;
}

struct FlipCase {
    float r;
    int steps;
    bool computer_opens;
};

TEST(CoinFlip, StepCountDecidesTheOpener) {
    const std::vector<FlipCase> cases = {
        {0.0F, 4, false}, {0.24F, 4, false}, {0.25F, 5, true}, {0.49F, 5, true},
        {0.5F, 6, false}, {0.74F, 6, false}, {0.75F, 7, true}, {0.99F, 7, true},
    };
    for (const FlipCase& c : cases) {
        SCOPED_TRACE(c.r);
        GameHarness h("wait 5\n", {c.r});
        h.game.state.sound_on = switched::on;
        bool computer_opens = false;
        h.run([&] {
            h.pc.set_screen_mode(ScreenMode::game);
            computer_opens = h.game.coin_flip();
        });
        EXPECT_EQ(computer_opens, c.computer_opens);
        EXPECT_EQ(clicks(h.trace()), c.steps);
        EXPECT_EQ(traced_frequencies(h.trace()).size(), static_cast<std::size_t>(2 * c.steps));
        // Each step begins with a pause to the next tick.
        EXPECT_NEAR(h.host.now(), c.steps / 18.2, 1.0 / 18.2);
        EXPECT_EQ(h.text_at(6, 51, 8), "Computer");
        EXPECT_EQ(h.text_at(8, 51, 8), "Benutzer");
        EXPECT_EQ(h.text_colour_at(6, 51), c.computer_opens ? 15 : 4);
        EXPECT_EQ(h.text_colour_at(8, 51), c.computer_opens ? 2 : 15);
    }
}

TEST(CoinFlip, FirstStepLightsTheComputer) {
    // Alt+X is a hot key of the test that looks at the labels during the second step's pause.
    GameHarness h("wait 0.06\npress alt+x\nwait 5\n", {0.0F});
    std::vector<int> colours;
    h.run([&] {
        h.pc.set_screen_mode(ScreenMode::game);
        h.pc.hot_key(key_flag::alt, 0x2D, [&] {
            colours = {h.text_colour_at(6, 51), h.text_colour_at(8, 51)};
        });
        h.game.coin_flip();
    });
    EXPECT_EQ(colours, (std::vector<int>{15, 2}));
}

struct OpenerCase {
    const char* name;
    int next_starter;
    std::vector<float> randoms;
    const char* board;  // when the user is first asked for a move
    int computer_label_colour;
    int user_label_colour;
    int clicks;
};

TEST(PlayGame, OpenerFollowsTheLastResult) {
    const std::vector<OpenerCase> cases = {
        {"after a user win the computer opens", 5, {0.45F, 0.0F}, "....o....", 4, -1, 1},
        {"after a loss the user opens", 1, {}, ".........", -1, 15, 1},
        {"after a draw the coin flip decides (computer)", 0, {0.25F, 0.0F, 0.0F}, "o........", 4, 2, 5},
        {"after a draw the coin flip decides (user)", 0, {0.5F}, ".........", 4, 15, 6},
    };
    for (const OpenerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The game waits for the user's move; the end of the script then ends the run.
        GameHarness h("wait 5\n", c.randoms.empty() ? std::vector<float>{0.5F} : c.randoms);
        h.game.state.sound_on = switched::on;
        h.game.state.level = level::beginner;
        h.game.state.next_starter = static_cast<std::int16_t>(c.next_starter);
        h.run([&] {
            h.pc.set_screen_mode(ScreenMode::game);
            set_board(h.game, "xoxoxoxox");  // the last game's stones are cleared
            h.game.state.game_over = game_state::decided;
            h.game.play_game();
        });
        EXPECT_EQ(board_text(h.game), c.board);
        EXPECT_EQ(h.game.state.game_over, game_state::running);
        EXPECT_EQ(h.text_colour_at(6, 51), c.computer_label_colour);
        EXPECT_EQ(h.text_colour_at(8, 51), c.user_label_colour);
        EXPECT_EQ(clicks(h.trace()), c.clicks);
        const auto tones = traced_tones(h.trace());
        if (c.board[4] == 'o' || c.board[0] == 'o') {
            // The computer's stone (its tone of 37 Hz) comes a second after the last click.
            ASSERT_GE(tones.size(), 2U);
            EXPECT_EQ(tones.back().hz, 37);
            EXPECT_GT(tones.back().start - tones[tones.size() - 2].start, 1.0 - 1.0 / 18.2);
        }
    }
}

TEST(PlayGame, ComputerWinEndsTheGameWithoutAnotherUserMove) {
    // The user opens and plays 1 and 2 and 8; the computer plays 4, 5 and 6 and wins.
    GameHarness h("wait 1\npress 1\nwait 1\npress 2\nwait 1\npress 8\nwait 5\npress 9\nwait 5\n",
                  {0.35F, 0.5F, 0.6F});
    h.game.state.level = level::beginner;
    h.game.state.next_starter = 1;
    const auto status = h.run([&] {
        h.pc.set_screen_mode(ScreenMode::game);
        h.game.play_game();
    });
    EXPECT_FALSE(status.has_value());
    EXPECT_EQ(board_text(h.game), "xx.ooo.x.");
    EXPECT_EQ(h.game.state.computer_wins, 1);
    EXPECT_EQ(h.game.state.next_starter, 1);
    EXPECT_EQ(h.text_at(19, 49, 19), "Sie haben verloren!");
}

// A whole match at the beginner level with sound off, games always won by whoever opens
// first: the user with 1, 2, 3 against 4, 5; the computer with 4, 5, 6 against 1, 2. Alt+X
// is a hot key of the test that reads the game line while the user is asked for a move.
struct MatchScript {
    std::string script;
    std::vector<float> randoms;
};

MatchScript match_of(int games, const std::string& games_key) {
    MatchScript m;
    m.script = "wait 3\npress a\nwait 4\npress " + games_key + "\nwait 5\n";
    m.randoms = {0.0F};  // the coin flip: four steps, the user opens
    for (int game = 1; game <= games; ++game) {
        m.script += "press alt+x\n";
        if (game % 2 == 1) {
            m.script += "press 1\nwait 5\npress 2\nwait 5\npress 3\nwait 5\n";
            m.randoms.insert(m.randoms.end(), {0.35F, 0.5F});
        } else {
            m.script += "press 1\nwait 5\npress 2\nwait 5\n";
            m.randoms.insert(m.randoms.end(), {0.35F, 0.5F, 0.6F});
        }
    }
    m.script += "wait 10\npress alt+x\n";
    return m;
}

struct GameLineCase {
    int games;
    std::vector<std::string> lines;
    int user_wins;
    int computer_wins;
};

TEST(PlayMatch, GameLineCountsTheGames) {
    const std::string end = "Spiel-Ende            ";
    const std::string last = "Letztes Spiel         ";
    const std::vector<GameLineCase> cases = {
        {3, {"1. Spiel von 3 Spielen", "2. Spiel von 3 Spielen", last, end}, 2, 1},
        {9, {"1. Spiel von 9 Spielen", "2. Spiel von 9 Spielen", "3. Spiel von 9 Spielen",
             "4. Spiel von 9 Spielen", "5. Spiel von 9 Spielen", "6. Spiel von 9 Spielen",
             "7. Spiel von 9 Spielen", "8. Spiel von 9 Spielen", last, end},
         5, 4},
    };
    for (const GameLineCase& c : cases) {
        SCOPED_TRACE(c.games);
        const MatchScript m = match_of(c.games, std::to_string(c.games));
        GameHarness h(m.script + "press N\nwait 5\n", m.randoms);
        std::vector<std::string> lines;
        const auto status = h.run([&] {
            h.pc.hot_key(key_flag::alt, 0x2D, [&] {
                lines.push_back(h.text_at(14, 49, 22));
                EXPECT_EQ(h.text_colour_at(14, 49), 7);
            });
            h.pc.set_screen_mode(ScreenMode::game);
            h.game.play_match();
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(h.game.state.user_wins, c.user_wins);
        EXPECT_EQ(h.game.state.computer_wins, c.computer_wins);
        EXPECT_EQ(h.game.state.games_left, 0);
        EXPECT_EQ(h.randoms_used(), m.randoms.size());
        EXPECT_EQ(h.display().mode(), ScreenMode::text);  // "N" leaves through the closing notice
    }
}

TEST(PlayMatch, PlayAgainTakesKeysTypedAheadAndStartsAFreshMatch) {
    // "x" and "j" are typed while the last game ends; "j" is answered once the prompt is typed.
    MatchScript m = match_of(3, "3");
    const std::string marker = "press alt+x\n";
    m.script.erase(m.script.size() - marker.size() - std::string("wait 10\n").size());
    m.script += "press x\npress j\nwait 15\n";
    GameHarness h(m.script, m.randoms);
    std::vector<std::string> lines;
    const auto status = h.run([&] {
        h.pc.hot_key(key_flag::alt, 0x2D, [&] { lines.push_back(h.text_at(14, 49, 22)); });
        h.pc.set_screen_mode(ScreenMode::game);
        h.game.play_match();
    });
    EXPECT_EQ(status, 0);  // the end of the script closed the program
    EXPECT_EQ(lines.size(), 3U);
    EXPECT_EQ(h.game.state.game_number, 1);
    EXPECT_EQ(h.game.state.user_wins, 0);
    EXPECT_EQ(h.game.state.computer_wins, 0);
    EXPECT_EQ(h.game.state.next_starter, 0);
    EXPECT_EQ(h.game.state.key_grid_shown, switched::on);
    // The prompt and the result row are blanked, the second match asks for the level again.
    EXPECT_EQ(h.text_at(27, 7, 48), std::string(48, ' '));
    EXPECT_EQ(h.text_at(25, 7, 48), std::string(48, ' '));
    EXPECT_EQ(h.text_at(12, 48, 26), "(A)nfänger oder (E)xperte?");
    EXPECT_EQ(h.text_at(14, 49, 22), "Spiel-Ende            ");
    EXPECT_EQ(h.text_at(6, 51, 13), "Computer:  0 ");
    EXPECT_EQ(h.text_at(8, 51, 13), "Benutzer:  0 ");
    EXPECT_EQ(h.pixel(100, 100), 8);  // a fresh board
}

}  // namespace
}  // namespace kav::testing
