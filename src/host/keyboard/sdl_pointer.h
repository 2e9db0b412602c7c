#pragma once
// Where a click or a touch in the window falls on the emulated screen.

#include <SDL.h>

#include <optional>

#include "host/screen/screen_layout.h"

namespace kav {

// The screen pixel under a mouse click or touch, given as an SDL event reports it (window
// coordinates, or for a touch the fraction of the window); none when the event is not the
// press of a left button or a finger, comes from a touch SDL has turned into a mouse event
// (the finger event counts), or falls into the border around the picture.
std::optional<ScreenPoint> pointer_press(const SDL_Event& event, int screen_width, int screen_height);

}  // namespace kav
