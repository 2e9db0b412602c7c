#pragma once
// The cells the computer chooses, apart from drawing its stone: the beginner's cell from a
// random number and the expert's cell from its win-then-block rules.

#include <optional>

#include "game/board.h"

namespace kav {

// The cell 1-9 a random number 0 <= r < 1 names: floor(9r) + 1.
int beginner_cell(float r);

// The target of the first rule that holds, win rules before block rules; none when no rule holds.
std::optional<int> expert_cell(const Board& board);

}  // namespace kav
