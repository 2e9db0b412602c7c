// The real program, headless: two whole matches of three games played from a script, one at
// each level, checked from the shots; the same script twice gives the same run.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "shot_reading.h"
#include "support/process.h"
#include "support/trace_reading.h"

namespace kav::testing {
namespace {

namespace fs = std::filesystem;

const std::string closing_notice =
    std::string("\nUnsere aktuelle Freeware finden Sie im Internet:\n\n") + KAVORIMENTAS_WEB_ADDRESS + "\n\n";

// One user move: the lowest empty cell, whatever the computer did. The digits are pressed one by
// one (each handed over at the program's next wait); those after the one that is taken arrive
// while the computer moves and are thrown away before the next move.
std::string one_move() {
    std::string script;
    for (char cell = '1'; cell <= '9'; ++cell) script += std::string("press ") + cell + "\nwait 0\n";
    return script + "wait 5\n";
}

std::string match(const std::string& level_key, const std::string& name) {
    std::string script = "press " + level_key + "\nwait 5\npress 3\nwait 6\nshot " + name + "_start\n";
    // A game has at most five moves of the user; moves left over land on the result screen
    // and the play-again prompt, which drop digits.
    for (int move = 0; move < 15; ++move) script += one_move();
    script += "wait 25\nshot " + name + "_end\n";
    return script;
}

std::string whole_run_script() {
    // The title menu starts on its first button: two steps right to START.
    return "wait 3\npress right\nwait 0.5\npress right\nwait 0.5\npress enter\nwait 6\n" + match("a", "beginner") +
           "press j\nwait 6\n" + match("e", "expert") + "press n\nwait 5\n";
}

BinaryRun run_binary(const fs::path& dir, const std::string& script) {
    BinaryRun run = run_headless(KAVORIMENTAS_BINARY, dir, script);
    EXPECT_EQ(run.stderr_text, "");
    return run;
}

void expect_scoreboard(const GameScreenShot& shot, int& computer, int& user) {
    EXPECT_EQ(shot.text(6, 51, 10), "Computer: ");
    EXPECT_EQ(shot.text(8, 51, 10), "Benutzer: ");
    computer = shot.text(6, 62, 1)[0] - '0';
    user = shot.text(8, 62, 1)[0] - '0';
    EXPECT_EQ(shot.text_colour(6, 62), 4);
    EXPECT_EQ(shot.text_colour(8, 62), 2);
    const int marker_row = user < computer ? 6 : user > computer ? 8 : 7;
    for (int row = 6; row <= 8; ++row) {
        EXPECT_EQ(shot.text(row, 64, 4), row == marker_row ? "◄───" : "    ") << "row " << row;
    }
    EXPECT_EQ(shot.text_colour(marker_row, 64), 15);
    EXPECT_EQ(shot.text_colour(marker_row, 67), 14);
}

void expect_key_grid(const GameScreenShot& shot) {
    EXPECT_EQ(shot.text(23, 60, 13), "║ 1 │ 2 │ 3 ║");
    EXPECT_EQ(shot.text(25, 60, 13), "║ 4 │ 5 │ 6 ║");
    EXPECT_EQ(shot.text(27, 60, 13), "║ 7 │ 8 │ 9 ║");
    EXPECT_EQ(shot.text_colour(23, 62), 15);
    EXPECT_EQ(shot.text_colour(23, 66), 11);
}

void expect_match_start(const fs::path& file, const std::string& mode) {
    SCOPED_TRACE(file.string());
    const GameScreenShot shot(file);
    ASSERT_TRUE(shot.valid());
    EXPECT_EQ(shot.text(12, 49, 16), mode);
    EXPECT_EQ(shot.text_colour(12, 49), 7);
    EXPECT_EQ(shot.text(14, 49, 22), "1. Spiel von 3 Spielen");
    EXPECT_EQ(shot.text_colour(14, 49), 7);
    int computer = -1;
    int user = -1;
    expect_scoreboard(shot, computer, user);
    EXPECT_EQ(computer, 0);
    EXPECT_EQ(user, 0);
    expect_key_grid(shot);
    // Dark grey cells: their corners lie outside any stone.
    for (const int x : {60, 160, 260}) {
        for (const int y : {60, 160, 260}) EXPECT_EQ(shot.colour(x, y), 8) << x << "," << y;
    }
    EXPECT_EQ(shot.colour(150, 100), 11);
}

struct Score {
    int computer = 0;
    int user = 0;
};

void expect_match_end(const fs::path& file, const std::string& mode, Score& score) {
    SCOPED_TRACE(file.string());
    const GameScreenShot shot(file);
    ASSERT_TRUE(shot.valid());
    EXPECT_EQ(shot.text(12, 49, 16), mode);
    EXPECT_EQ(shot.text(14, 49, 22), "Spiel-Ende            ");
    EXPECT_EQ(shot.text_colour(14, 49), 7);
    EXPECT_EQ(shot.text(27, 7, 39), "Möchten Sie noch ein Spiel wagen? (J/N)");
    EXPECT_EQ(shot.text_colour(27, 7), 11);
    EXPECT_EQ(shot.text_colour(27, 45), 11);
    int computer = -1;
    int user = -1;
    expect_scoreboard(shot, computer, user);
    EXPECT_GE(computer, 0);
    EXPECT_GE(user, 0);
    EXPECT_LE(computer + user, 3);
    score = {computer, user};
    expect_key_grid(shot);
    // The result sentence, once the result screen exists, names the outcome of the scores.
    const std::string sentence = user > computer   ? "Sie haben den Computer geschlagen!"
                                 : user < computer ? "Sie haben gegen den Computer verloren!"
                                                   : "Sie haben ein Unentschieden erzielt!";
    const std::string row25 = shot.text(25, 7, static_cast<int>(sentence.size()));
    if (row25 != std::string(sentence.size(), ' ')) {
        EXPECT_EQ(row25, sentence);
        EXPECT_EQ(shot.text_colour(25, 7), 9);
    }
}

TEST(EndToEnd, TwoMatchesAtBothLevelsFromAScript) {
    const ScratchDir scratch("game_end_to_end");
    const fs::path& base = scratch.path;
    const std::string script = whole_run_script();
    const BinaryRun first = run_binary(base / "first", script);
    const BinaryRun second = run_binary(base / "second", script);

    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.stdout_text, closing_notice);
    Score beginner;
    Score expert;
    expect_match_start(first.shots / "beginner_start.png", "ANFÄNGER - MODUS");
    expect_match_end(first.shots / "beginner_end.png", "ANFÄNGER - MODUS", beginner);
    expect_match_start(first.shots / "expert_start.png", "EXPERTEN - MODUS");
    expect_match_end(first.shots / "expert_end.png", "EXPERTEN - MODUS", expert);
    // Six games were decided, as the scores say: each announcement has its own tune.
    const auto tunes = [&](int hz, double ticks) {
        int count = 0;
        for (const TracedTone& tone : traced_tones(first.trace)) {
            count += tone.hz == hz && std::abs(tone.ticks - ticks) < 0.001 ? 1 : 0;
        }
        return count;
    };
    const int user_wins = tunes(800, 0.2);
    const int computer_wins = tunes(60, 2.0);
    const int draws = tunes(200, 1.0);
    EXPECT_EQ(user_wins, beginner.user + expert.user);
    EXPECT_EQ(computer_wins, beginner.computer + expert.computer);
    EXPECT_EQ(user_wins + computer_wins + draws, 6);
    EXPECT_NE(first.trace.find("exit 0"), std::string::npos);

    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.stdout_text, first.stdout_text);
    EXPECT_EQ(second.trace, first.trace);
    for (const char* name : {"beginner_start", "beginner_end", "expert_start", "expert_end"}) {
        const std::string shot = std::string(name) + ".png";
        EXPECT_EQ(read_file(second.shots / shot), read_file(first.shots / shot)) << name;
    }
    if (!::testing::Test::HasFailure() && std::getenv("KAVORIMENTAS_KEEP_SHOTS") == nullptr) fs::remove_all(base);
}

}  // namespace
}  // namespace kav::testing
