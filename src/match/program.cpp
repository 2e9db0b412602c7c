#include "match/game.h"

#include <utility>

namespace kav {

Game::Game(Pc& pc_, GameSettings settings_) : pc(pc_), settings(std::move(settings_)) {}

void Game::run_program() { pc.end_program(0); }
void Game::exit_program() { pc.end_program(0); }
void Game::toggle_sound() {}

}  // namespace kav
