#include "match/game.h"

namespace kav {

void Game::draw_game_board() {}
void Game::show_scoreboard() {}
void Game::draw_key_grid() {}

}  // namespace kav
