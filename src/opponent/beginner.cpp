#include <cmath>

#include "game/game.h"
#include "game/stone.h"
#include "opponent/computer_move.h"

namespace kav {

void Game::beginner_move() {
    // No limit on the attempts: the caller never passes a full board.
    int cell = 0;
    do {
        const float r = pc.random_unit();
        cell = static_cast<int>(std::floor(9.0 * r)) + 1;
    } while (board[cell] > empty_cell);
    board[cell] = computer_stone;
    finish_computer_move(*this, cell);
}

void Game::draw_computer_stone(Point centre) {
    draw_stone(pc, {centre, board_stone_radius, red_board_stone, board_stone_shadows});
}

}  // namespace kav
