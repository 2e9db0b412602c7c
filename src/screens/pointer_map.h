#pragma once
// The map of taps and clicks: for each screen the player can choose from, the rectangles of
// what is drawn there and the keys a player would press to choose it. The game sets the map
// whenever what can be chosen changes; the platform turns a tap into those keys, so every
// rule about keys holds for taps as well.

#include <vector>

#include "platform/pc.h"
#include "platform/pointer_target.h"

namespace kav {

// The title menu with button `selection` lit: each button moves the highlight to itself by the
// shorter way round, then presses Enter.
std::vector<PointerTarget> title_pointer_targets(int selection);
// A page of the title menu: anywhere on the screen is a key.
std::vector<PointerTarget> page_pointer_targets();

// What the game screen asks for at the moment, besides the cells of the board.
enum class GamePrompt { none, level, play_again };
// The board's nine cells are their digits; the key grid's too once it is drawn; the level
// question's words are A and E and the play-again question's letters J and N while they wait.
std::vector<PointerTarget> game_pointer_targets(bool key_grid_shown, GamePrompt prompt);

}  // namespace kav
