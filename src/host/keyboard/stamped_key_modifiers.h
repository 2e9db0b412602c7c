#pragma once
// The modifiers of one key press as the X server stamped them on its own event. SDL's modifier
// state follows the last key event SDL has read, which in a burst of keys (Alt+S 9 8 Alt+S 7 in
// one flush) can already be a later Alt press's; the X event holds the state at its own key.

#include <SDL.h>

#include <optional>

namespace kav {

// For a window-manager event that is an X key press: Shift, Ctrl and Alt (Mod1) as SDL's
// modifier bits (left keys). Nothing for any other event, and nothing at all where the
// display server stamps no modifiers (Windows: win32_key_modifiers.cpp).
std::optional<Uint16> stamped_key_modifiers(const SDL_SysWMmsg& message);

}  // namespace kav
