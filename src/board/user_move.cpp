#include "match/game.h"

namespace kav {

void Game::user_move() {}

}  // namespace kav
