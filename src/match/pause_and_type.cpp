#include "match/game.h"

namespace kav {

void Game::pause_seconds(int) {}
void Game::type_text(const std::string&, int) {}

}  // namespace kav
