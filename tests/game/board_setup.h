#pragma once
// Positions written as nine characters for cells 1-9 (support/board_cells.h), set into a game.

#include <string>

#include "game/game.h"
#include "support/board_cells.h"

namespace kav::testing {

inline void set_board(Game& game, const std::string& cells) { game.board = board_of(cells); }

inline std::string board_text(const Game& game) {
    std::string cells;
    for (int k = 1; k <= 9; ++k) {
        cells += game.board[k] == user_stone ? 'x' : game.board[k] == computer_stone ? 'o' : '.';
    }
    return cells;
}

}  // namespace kav::testing
