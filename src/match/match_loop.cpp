#include <cmath>

#include "game/colours.h"
#include "game/game.h"
#include "game/prompts.h"
#include "game/side_labels.h"
#include "screens/pointer_map.h"
#include "platform/code_page_437.h"

namespace kav {

namespace {

void print_label(Pc& pc, const SideLabel& label, int colour) {
    pc.set_text_colour(colour);
    pc.locate(label.row, label.column);
    pc.print_text(label.word);
}

// The computer's move at the match's level, which the dialog has set to 1 or 2.
void computer_move(Game& game) {
    if (game.state.level == level::beginner) {
        game.beginner_move();
    } else {
        game.expert_move();
    }
}

// What follows every game: new scores, the cleared result line, the game line moved on and,
// unless the match is over, an empty board. Returns whether another game follows.
bool finish_game(Game& game) {
    static const std::string last_game = to_cp437("Letztes Spiel         ");
    static const std::string match_over = to_cp437("Spiel-Ende            ");
    static const std::string result_blanks(21, ' ');
    Pc& pc = game.pc;
    MatchState& state = game.state;

    game.show_scoreboard();
    game.pause_seconds(1);
    pc.locate(19, 49);
    pc.print_text(result_blanks);
    --state.games_left;
    ++state.game_number;
    // This runs after the last game too: its number is then covered by "Spiel-Ende", which
    // takes the colour set here.
    if (state.games_left != 1) {
        pc.set_text_colour(colour::light_grey);
        pc.locate(14, 49);
        pc.print_formatted("#.", state.game_number);
    }
    if (state.games_left == 1) {
        pc.set_text_colour(colour::light_grey);
        pc.locate(14, 49);
        pc.print_text(last_game);
    }
    if (state.games_left > 0) game.draw_game_board();
    if (state.games_left != 0) return true;
    // The board of the last game stays on the screen.
    pc.locate(14, 49);
    pc.print_text(match_over);
    return false;
}

}  // namespace

void Game::play_match() {
    static const std::string play_again = to_cp437("Möchten Sie noch ein Spiel wagen? (J/N)");
    static const std::string row_blanks(48, ' ');

    for (;;) {
        pc.randomize(pc.timer_seconds());
        draw_game_board();
        show_scoreboard();
        state.game_number = 1;
        state.user_wins = 0;
        state.computer_wins = 0;
        state.next_starter = opener::coin_flip;
        state.game_over = game_state::running;
        show_scoreboard();
        pc.set_pointer_targets(game_pointer_targets(state.key_grid_shown == switched::on, GamePrompt::none));
        ask_level_and_games();
        if (state.key_grid_shown == switched::off) {
            draw_key_grid();
            state.key_grid_shown = switched::on;
            pc.set_pointer_targets(game_pointer_targets(true, GamePrompt::none));
        }

        do {
            play_game();
        } while (finish_game(*this));

        show_match_result();
        pause_seconds(1);
        // Nothing typed ahead is discarded here, so the letters count as soon as they are typed.
        pc.set_pointer_targets(game_pointer_targets(true, GamePrompt::play_again));
        pc.locate(27, 7);
        type_text(play_again, colour::light_cyan);

        // Keys typed during the result screen count here: nothing is discarded first.
        KeyText answer;
        do {
            answer = upper_case(wait_for_key(pc));
        } while (answer != "J" && answer != "N");

        pc.set_pointer_targets(game_pointer_targets(true, GamePrompt::none));
        confirm_answer(*this, 27, 7, play_again);
        pc.locate(27, 7);
        pc.print_text(row_blanks);
        pc.locate(25, 7);
        pc.print_text(row_blanks);

        if (answer == "N") exit_program();
    }
}

void Game::play_game() {
    for (int k = 1; k <= 9; ++k) board[k] = empty_cell;
    state.game_over = game_state::running;

    switch (state.next_starter) {
        case opener::coin_flip:
            if (coin_flip()) {
                pause_seconds(1);
                computer_move(*this);
            }
            break;
        case opener::user:
            print_label(pc, user_label, colour::white);
            click_tones();
            break;
        case opener::computer:
            print_label(pc, computer_label, colour::white);
            click_tones();
            pause_seconds(1);
            computer_move(*this);
            break;
        default:
            break;
    }

    // One stone cannot decide a game, so the opening move is not checked.
    while (state.game_over != game_state::decided) {
        user_move();
        check_game_end();
        if (state.game_over == game_state::decided) break;
        pause_seconds(0);
        computer_move(*this);
        check_game_end();
    }
}

bool Game::coin_flip() {
    // The marker names the label that lights up at the next step; the computer's comes first.
    bool marker_on_computer = true;
    bool computer_opens = false;
    const int steps = static_cast<int>(std::floor(4.0 * pc.random_unit())) + 4;
    for (int step = 0; step < steps; ++step) {
        pause_seconds(0);
        if (marker_on_computer) {
            marker_on_computer = false;
            computer_opens = true;
            print_label(pc, computer_label, colour::white);
            print_label(pc, user_label, user_label.colour);
        } else {
            marker_on_computer = true;
            computer_opens = false;
            print_label(pc, computer_label, computer_label.colour);
            print_label(pc, user_label, colour::white);
        }
        click_tones();
    }
    return computer_opens;
}

void Game::click_tones() {
    if (state.sound_on == switched::on) {
        pc.play_tone(1000, 0.05F);
        pc.play_tone(2000, 0.05F);
    }
}

}  // namespace kav
