#pragma once
// The modifiers of one key press as the X server stamped them on its own event. SDL's modifier
// state follows the last key event SDL has read, which in a burst of keys (Alt+S 9 8 Alt+S 7 in
// one flush) can already be a later Alt press's; the X event holds the state at its own key.

#include <SDL.h>

#include <bitset>
#include <optional>

namespace kav {

// For a window-manager event that is an X key press: Shift, Ctrl and Alt (Mod1) as SDL's
// modifier bits (left keys). Nothing for any other event, and nothing at all where the
// display server stamps no modifiers (Windows: win32_key_modifiers.cpp).
std::optional<Uint16> stamped_key_modifiers(const SDL_SysWMmsg& message);

// Whether SDL's window-manager event for this message is one the window reads: an X key press
// or release. None on Windows.
bool stamps_a_key(const SDL_SysWMmsg& message);

// Lets only the window-manager events that stamp a key into SDL's queue (sdl_key_stamp_filter.cpp),
// after any event filter set before. SDL answers an event queued while the program waits with a
// wake-up message to itself, which comes back as a window-manager event of its own: with all of
// them queued, the two would wake the waiting program back and forth, thousands of times a second.
void queue_only_key_stamps();

// Which X key presses are a key pressed anew rather than held. SDL takes a release followed by a
// press of the same key at the same moment for the keyboard's repeat of a held key, as it is on a
// server that sends repeats that way; so two taps of a key that come together (while the server or
// the program was busy) are one press and a repeat to SDL. SDL asks the server for repeats without
// releases (XKB's detectable auto-repeat): where it has them, every release is real, and a press
// after one is new.
class StampedKeyPresses {
public:
    // For a window-manager event that is an X key press: whether it presses its key anew. Nothing
    // for any other event, nor where the server sends repeats as releases and presses, nor
    // where the display server marks repeats itself (Windows: win32_key_modifiers.cpp).
    std::optional<bool> pressed_anew(const SDL_SysWMmsg& message);

private:
    std::bitset<256> down_;
    std::optional<bool> releases_are_real_;
};


}  // namespace kav
