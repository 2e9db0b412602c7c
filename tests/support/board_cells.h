#pragma once
// Positions written as nine characters for cells 1-9: '.' empty, 'x' user, 'o' computer.

#include <string>

#include "game/board.h"

namespace kav::testing {

inline Board board_of(const std::string& cells) {
    Board board;
    for (int k = 1; k <= 9; ++k) {
        const char c = cells[static_cast<std::size_t>(k - 1)];
        board[k] = c == 'x' ? user_stone : c == 'o' ? computer_stone : empty_cell;
    }
    return board;
}

}  // namespace kav::testing
