// The stamped key modifiers on Windows (stamped_key_modifiers.h). SDL reads
// Windows' key messages one at a time, as they come, so its modifier state is that of the key
// it has just read: no event carries a stamp of its own to prefer.

#include "host/keyboard/stamped_key_modifiers.h"

namespace kav {

bool stamps_a_key(const SDL_SysWMmsg&) { return false; }

std::optional<Uint16> stamped_key_modifiers(const SDL_SysWMmsg&) { return std::nullopt; }

// Windows marks a held key's repeats in its own key messages, and SDL reads that mark.
std::optional<bool> StampedKeyPresses::pressed_anew(const SDL_SysWMmsg&) { return std::nullopt; }

}  // namespace kav
