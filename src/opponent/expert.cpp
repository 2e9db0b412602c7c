#include "match/game.h"

namespace kav {

void Game::expert_move() {}

}  // namespace kav
