#pragma once
// Positions written as nine characters for cells 1-9: '.' empty, 'x' user, 'o' computer.

#include <string>

#include "game/game.h"

namespace kav::testing {

inline void set_board(Game& game, const std::string& cells) {
    for (int k = 1; k <= 9; ++k) {
        const char c = cells[static_cast<std::size_t>(k - 1)];
        game.board[k] = c == 'x' ? user_stone : c == 'o' ? computer_stone : empty_cell;
    }
}

inline std::string board_text(const Game& game) {
    std::string cells;
    for (int k = 1; k <= 9; ++k) {
        cells += game.board[k] == user_stone ? 'x' : game.board[k] == computer_stone ? 'o' : '.';
    }
    return cells;
}

}  // namespace kav::testing
