#include <initializer_list>
#include <string>

#include "board/game_outcome.h"
#include "game/colours.h"
#include "game/game.h"
#include "platform/code_page_437.h"

namespace kav {

namespace {

struct Tone {
    int frequency;
    float ticks;
};

// The steps every announcement shares: only the values differ.
void announce(Game& game, std::int16_t* counter, std::initializer_list<Tone> tones,
              const std::string& text, int colour, std::int16_t next_starter) {
    game.state.game_over = game_state::decided;
    if (counter != nullptr) ++*counter;
    if (game.state.sound_on == switched::on) {
        for (const Tone& tone : tones) game.pc.play_tone(tone.frequency, tone.ticks);
    }
    game.pc.locate(19, 49);
    game.type_text(text, colour);
    game.state.next_starter = next_starter;
}

}  // namespace

void Game::check_game_end() {
    // The first won line in the order of the lines is marked and announced; once a game is
    // decided nothing more happens until the next one starts.
    const GameOutcome outcome = game_outcome(board);
    const auto mark_won_line = [&](int line_colour) {
        const Point from = cell_centre(outcome.won_line.cells[0]);
        const Point to = cell_centre(outcome.won_line.cells[2]);
        pc.draw_line(from.x, from.y, to.x, to.y, line_colour);
    };
    if (outcome.result == GameResult::user_won && state.game_over == game_state::running) {
        mark_won_line(colour::light_green);
        announce_user_win();
    } else if (outcome.result == GameResult::computer_won && state.game_over == game_state::running) {
        mark_won_line(colour::red);
        announce_computer_win();
    }
    if (outcome.result == GameResult::draw && state.game_over == game_state::running) announce_draw();
}

void Game::announce_user_win() {
    static const std::string text = to_cp437("Sie haben gewonnen!");
    announce(*this, &state.user_wins, {{100, 0.2F}, {200, 0.2F}, {300, 0.2F}, {400, 0.2F}, {800, 0.2F}},
             text, colour::light_green, opener::computer);  // the loser opens next
}

void Game::announce_computer_win() {
    static const std::string text = to_cp437("Sie haben verloren!");
    announce(*this, &state.computer_wins, {{100, 0.2F}, {90, 0.2F}, {80, 0.2F}, {70, 0.2F}, {60, 2.0F}},
             text, colour::light_red, opener::user);
}

void Game::announce_draw() {
    // As long as the other two texts, so that it covers them exactly.
    static const std::string text = to_cp437("Unentschieden!     ");
    announce(*this, nullptr, {{100, 1.0F}, {200, 1.0F}, {100, 1.0F}}, text, colour::light_blue, opener::coin_flip);
}

}  // namespace kav
