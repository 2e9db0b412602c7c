#pragma once
// The closing steps shared by both opponents once their stone is in the board.

#include "game/game.h"

namespace kav {

// Draws the stone in `cell`, sounds the short tone of random pitch and reprints the
// "Computer" label in its own colour (ending the white highlight of an opening move).
void finish_computer_move(Game& game, int cell);

}  // namespace kav
