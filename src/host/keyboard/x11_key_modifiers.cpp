/*
 * Looks into the X event inside SDL's window-manager message for the modifiers of a key press and
 * for whether its key was already down. Only pressed_anew keeps anything between calls, one bit
 * per keycode, so it has to be given releases as well as presses, in their order.
 */
#include "host/keyboard/stamped_key_modifiers.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace kav {

bool stamps_a_key(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11) return false;
    const int type = message.msg.x11.event.type;
    return type == KeyPress || type == KeyRelease;
}

std::optional<Uint16> stamped_key_modifiers(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != KeyPress) return std::nullopt;
    const unsigned int state = message.msg.x11.event.xkey.state;
    Uint16 mod = KMOD_NONE;
    if ((state & ShiftMask) != 0) mod |= KMOD_LSHIFT;
    if ((state & ControlMask) != 0) mod |= KMOD_LCTRL;
    if ((state & Mod1Mask) != 0) mod |= KMOD_LALT;
    return mod;
}

std::optional<bool> StampedKeyPresses::pressed_anew(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11) return std::nullopt;
    const XEvent& event = message.msg.x11.event;
    if (event.type != KeyPress && event.type != KeyRelease) return std::nullopt;
    // X keycodes end at 255, so the remainder changes none and merely keeps the index in range.
    const std::size_t code = event.xkey.keycode % down_.size();
    const bool was_down = down_[code];
    // Stored before the returns below, so that a release, which gets no answer itself, still makes
    // the next press new.
    down_[code] = event.type == KeyPress;
    if (event.type != KeyPress) return std::nullopt;
    if (!releases_are_real_) {
        // Whether this connection (SDL's) has detectable auto-repeat on, asked once.
        Bool supported = False;
        releases_are_real_ = XkbGetDetectableAutoRepeat(event.xkey.display, &supported) == True;
    }
    if (!*releases_are_real_) return std::nullopt;
    return !was_down;
}

}  // namespace kav
