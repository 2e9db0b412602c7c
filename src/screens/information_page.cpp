#include "match/game.h"

namespace kav {

void Game::show_information_page() {}

}  // namespace kav
