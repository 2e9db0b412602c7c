#include "match/game.h"

namespace kav {

void Game::check_game_end() {}
void Game::announce_user_win() {}
void Game::announce_computer_win() {}
void Game::announce_draw() {}

}  // namespace kav
