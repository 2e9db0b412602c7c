/*
 * Asks for the level and the number of games before a match and leaves both answers in the match
 * state, where the computer's moves read the level and the match loop counts the games down. Both
 * questions go the same way: type the text, drop waiting keys, wait for a valid key, confirm,
 * blank the question.
 */
#include <string>

#include "game/colours.h"
#include "game/game.h"
#include "game/prompts.h"
#include "platform/code_page_437.h"
#include "screens/pointer_map.h"

namespace kav {

namespace {

// The game line: "1. Spiel von", the number with its leading blank, " Spielen" (22 characters).
std::string game_line(int games) {
    // The number is one digit, which keeps the line at the 22 characters that finish_game's texts
    // are padded to when they cover it.
    static const std::string before = to_cp437("1. Spiel von");
    static const std::string after = to_cp437(" Spielen");
    return before + " " + std::to_string(games) + after;
}

}  // namespace

void Game::ask_level_and_games() {
    static const std::string level_question = to_cp437("(A)nfänger oder (E)xperte?");
    static const std::string beginner_mode = to_cp437("ANFÄNGER - MODUS");
    static const std::string expert_mode = to_cp437("EXPERTEN - MODUS");
    static const std::string games_question = to_cp437("Wie viele Einzel-Spiele? (3-9)");
    // The 26 blanks match the level question's length in code page 437, one byte a character; the
    // 33 below start one column before their 30-character question and run two past it.
    static const std::string level_blanks(26, ' ');
    static const std::string games_blanks(33, ' ');

    pc.locate(12, 48);
    type_text(level_question, colour::light_cyan);
    // The level's pointer targets hold only while its question is open; they are withdrawn once it
    // is answered.
    pc.set_pointer_targets(game_pointer_targets(state.key_grid_shown == switched::on, GamePrompt::level));
    // Nothing typed while the question appeared counts as the answer.
    discard_waiting_keys(pc);
    KeyText level_key;
    do {
        level_key = upper_case(wait_for_key(pc));
    } while (level_key != "A" && level_key != "E");

    confirm_answer(*this, 12, 48, level_question);
    pc.locate(12, 48);
    pc.print_text(level_blanks);
    pc.set_pointer_targets(game_pointer_targets(state.key_grid_shown == switched::on, GamePrompt::none));

    if (level_key == "A") {
        state.level = level::beginner;
        pc.locate(12, 49);
        type_text(beginner_mode, colour::light_grey);
    } else {
        state.level = level::expert;
        pc.locate(12, 49);
        type_text(expert_mode, colour::light_grey);
    }

    pc.locate(14, 48);
    type_text(games_question, colour::light_cyan);
    discard_waiting_keys(pc);
    // A single key reads as at most 9, so only the lower bound needs a test.
    int games = 0;
    do {
        games = leading_number(wait_for_key(pc));
    } while (games < 3);
    state.games_left = static_cast<std::int16_t>(games);

    confirm_answer(*this, 14, 48, games_question);
    pc.locate(14, 47);
    pc.print_text(games_blanks);

    // Column 49 holds the game number, which finish_game later overwrites in place.
    pc.locate(14, 49);
    type_text(game_line(state.games_left), colour::light_grey);
}

}  // namespace kav
