/*
 * Shift, Ctrl and Alt come from the stamp when there is one, and the other bits, such as Caps and
 * Num Lock, stay as SDL reports them.
 */
#include "host/keyboard/sdl_key_modifiers.h"

namespace kav {

Uint16 key_press_modifiers(const SDL_KeyboardEvent& event, std::optional<Uint16> stamped) {
    const Uint16 held = KMOD_SHIFT | KMOD_CTRL | KMOD_ALT;
    if (!stamped) return event.keysym.mod;
    Uint16 mod = static_cast<Uint16>((event.keysym.mod & ~held) | (*stamped & held));
    // A left Shift press stamped without KMOD_LSHIFT still returns with it set.
    switch (event.keysym.scancode) {
        case SDL_SCANCODE_LSHIFT: mod |= KMOD_LSHIFT; break;
        case SDL_SCANCODE_RSHIFT: mod |= KMOD_RSHIFT; break;
        case SDL_SCANCODE_LCTRL: mod |= KMOD_LCTRL; break;
        case SDL_SCANCODE_RCTRL: mod |= KMOD_RCTRL; break;
        case SDL_SCANCODE_LALT: mod |= KMOD_LALT; break;
        case SDL_SCANCODE_RALT: mod |= KMOD_RALT; break;
        default: break;
    }
    return mod;
}

}  // namespace kav
