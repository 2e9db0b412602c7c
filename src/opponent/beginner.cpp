#include "match/game.h"

namespace kav {

void Game::beginner_move() {}
void Game::draw_computer_stone(Point) {}

}  // namespace kav
