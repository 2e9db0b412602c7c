#include "match/game.h"

namespace kav {

void Game::run_title_menu() {}

}  // namespace kav
