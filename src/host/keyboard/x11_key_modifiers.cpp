#include "host/keyboard/stamped_key_modifiers.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace kav {

std::optional<Uint16> stamped_key_modifiers(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != KeyPress) return std::nullopt;
    const unsigned int state = message.msg.x11.event.xkey.state;
    Uint16 mod = KMOD_NONE;
    if ((state & ShiftMask) != 0) mod |= KMOD_LSHIFT;
    if ((state & ControlMask) != 0) mod |= KMOD_LCTRL;
    if ((state & Mod1Mask) != 0) mod |= KMOD_LALT;
    return mod;
}

}  // namespace kav
