#include "game/game.h"
#include "game/stone.h"
#include "opponent/computer_move.h"
#include "opponent/opponent_rules.h"

namespace kav {

void Game::beginner_move() {
    // No limit on the attempts: the caller never passes a full board.
    int cell = 0;
    do {
        cell = beginner_cell(pc.random_unit());
    } while (board[cell] > empty_cell);
    board[cell] = computer_stone;
    finish_computer_move(*this, cell);
}

void Game::draw_computer_stone(Point centre) {
    draw_stone(pc, {centre, board_stone_radius, red_board_stone, board_stone_shadows});
}

}  // namespace kav
