#include "match/game.h"

namespace kav {

void Game::show_explanation_page() {}
int Game::pick_sweep_colour() { return 15; }

}  // namespace kav
