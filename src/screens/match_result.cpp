#include "match/game.h"

namespace kav {

void Game::show_match_result() {}
void Game::celebrate_board() {}
void Game::close_board(int, int) {}
void Game::tile_picture(const PictureStore&) {}

}  // namespace kav
