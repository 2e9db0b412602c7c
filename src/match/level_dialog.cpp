#include "match/game.h"

namespace kav {

void Game::ask_level_and_games() {}

}  // namespace kav
