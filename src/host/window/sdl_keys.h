#pragma once
// SDL scan codes (key positions) as PC set-1 scan codes.

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace kav {

struct PcKey {
    std::uint8_t scan = 0;
    bool keypad = false;
    // A character the key always gives, whatever the layout (Enter, Esc, the keypad's digits),
    // 0 when it comes from the layout through text input or the key has none.
    std::uint8_t fixed_character = 0;
    // The key gives text input on its own (a printable key of the layout).
    bool gives_text = false;
};

std::optional<PcKey> pc_key(SDL_Scancode scancode);

}  // namespace kav
