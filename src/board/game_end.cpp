#include <array>
#include <initializer_list>
#include <string>

#include "game/colours.h"
#include "game/game.h"
#include "platform/code_page_437.h"

namespace kav {

namespace {

struct Line {
    std::array<int, 3> cells;
};

// In the order they are examined; a won line is marked from its first cell's centre to its last's.
constexpr std::array<Line, 8> lines{{
    {{1, 2, 3}}, {{4, 5, 6}}, {{7, 8, 9}},
    {{1, 4, 7}}, {{2, 5, 8}}, {{3, 6, 9}},
    {{1, 5, 9}}, {{3, 5, 7}},
}};

// Three stones of one side: 3 for the user, 15 for the computer.
constexpr int user_line = 3 * user_stone;
constexpr int computer_line = 3 * computer_stone;
// Four stones of each side sum to 24, so 25 or more means nine stones: a full board.
constexpr int full_board = 4 * (user_stone + computer_stone) + 1;

struct Tone {
    int frequency;
    float ticks;
};

// The steps every announcement shares: only the values differ.
void announce(Game& game, std::int16_t* counter, std::initializer_list<Tone> tones,
              const std::string& text, int colour, std::int16_t next_starter) {
    game.state.game_over = 1;
    if (counter != nullptr) ++*counter;
    if (game.state.sound_on == 1) {
        for (const Tone& tone : tones) game.pc.play_tone(tone.frequency, tone.ticks);
    }
    game.pc.locate(19, 49);
    game.type_text(text, colour);
    game.state.next_starter = next_starter;
}

}  // namespace

void Game::check_game_end() {
    for (const Line& line : lines) {
        const int sum = board[line.cells[0]] + board[line.cells[1]] + board[line.cells[2]];
        const Point from = cell_centre(line.cells[0]);
        const Point to = cell_centre(line.cells[2]);
        if (sum == user_line && state.game_over == 0) {
            pc.draw_line(from.x, from.y, to.x, to.y, colour::light_green);
            announce_user_win();
        } else if (sum == computer_line && state.game_over == 0) {
            pc.draw_line(from.x, from.y, to.x, to.y, colour::red);
            announce_computer_win();
        }
    }
    int total = 0;
    for (int k = 1; k <= 9; ++k) total += board[k];
    if (total >= full_board && state.game_over == 0) announce_draw();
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
