#include "match/game.h"

namespace kav {

void Game::play_match() { exit_program(); }
void Game::play_game() {}
bool Game::coin_flip() { return false; }
void Game::click_tones() {}

}  // namespace kav
