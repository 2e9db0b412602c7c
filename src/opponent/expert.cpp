#include "game/game.h"
#include "opponent/computer_move.h"
#include "opponent/opponent_rules.h"

namespace kav {

void Game::expert_move() {
    // The first rule that holds sets the stone: any win before any block.
    const std::optional<int> placed = expert_cell(board);
    if (!placed) {
        beginner_move();
        return;
    }
    board[*placed] = computer_stone;
    finish_computer_move(*this, *placed);
}

}  // namespace kav
