#pragma once
// The modifiers of one key press as the X server stamped them on its own event. SDL's modifier
// state follows the last key event SDL has read, which in a burst of keys (Alt+S 9 8 Alt+S 7 in
// one flush) can already be a later Alt press's; the X event holds the state at its own key.

#include <SDL.h>

#include <optional>

namespace kav {

// For a window-manager event that is an X key press: Shift, Ctrl and Alt (Mod1) as SDL's
// modifier bits (left keys). Nothing for any other event.
std::optional<Uint16> x11_key_modifiers(const SDL_SysWMmsg& message);

// The modifiers a key press takes: those of its own event (`stamped`, as above) when known, else
// SDL's, and always the key itself when it is a modifier key (as SDL counts it).
Uint16 key_press_modifiers(const SDL_KeyboardEvent& event, std::optional<Uint16> stamped);

}  // namespace kav
