#pragma once
// The modifiers SDL gives a key press, corrected by the ones its own event was stamped with.

#include <SDL.h>

#include <optional>

namespace kav {

// The modifiers a key press takes: those of its own event (`stamped`, as above) when known, else
// SDL's, and always the key itself when it is a modifier key (as SDL counts it).
Uint16 key_press_modifiers(const SDL_KeyboardEvent& event, std::optional<Uint16> stamped);

}  // namespace kav
