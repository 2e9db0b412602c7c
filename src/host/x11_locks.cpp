/*
 * Reads and sets the keyboard locks over an X connection that the object opens and closes itself.
 * The Num Lock mask and the Scroll Lock indicator are looked up once at opening and used by every
 * later read or write, so a keymap changed afterwards is not noticed.
 */
#include "host/x11_locks.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace kav {

struct X11Locks::State {
    ::Display* display = nullptr;
    // With no modifier bound this is 0, which makes Num Lock read as off and drops out of both
    // masks in write.
    unsigned int num_mask = 0;
    Atom scroll_indicator = None;
};

std::unique_ptr<X11Locks> X11Locks::open(const char* display_name) {
    int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
    ::Display* display = XkbOpenDisplay(display_name, nullptr, nullptr, &major, &minor, &reason);
    if (display == nullptr) return nullptr;
    std::unique_ptr<X11Locks> locks(new X11Locks);
    locks->state_ = std::make_unique<State>();
    locks->state_->display = display;
    // Num Lock is whichever modifier the keymap binds it to (usually Mod2).
    locks->state_->num_mask = XkbKeysymToModifiers(display, XK_Num_Lock);
    locks->state_->scroll_indicator = XInternAtom(display, "Scroll Lock", False);
    return locks;
}

X11Locks::~X11Locks() {
    if (state_ && state_->display != nullptr) XCloseDisplay(state_->display);
}

LockState X11Locks::read() {
    LockState locks;
    XkbStateRec xkb{};
    // When the query fails, caps and num keep their LockState defaults.
    if (XkbGetState(state_->display, XkbUseCoreKbd, &xkb) == Success) {
        locks.caps = (xkb.locked_mods & LockMask) != 0;
        locks.num = state_->num_mask != 0 && (xkb.locked_mods & state_->num_mask) != 0;
    }
    Bool on = False;
    if (state_->scroll_indicator != None &&
        XkbGetNamedIndicator(state_->display, state_->scroll_indicator, nullptr, &on, nullptr, nullptr)) {
        locks.scroll = on != False;
    }
    return locks;
}

void X11Locks::write(LockState locks) {
    // Bits outside `affect` stay as they are, so other locked modifiers survive. With Num Lock on
    // Mod2 and both locks wanted, both masks are 2 | 16 = 18.
    const unsigned int affect = LockMask | state_->num_mask;
    const unsigned int values = (locks.caps ? LockMask : 0u) | (locks.num ? state_->num_mask : 0u);
    XkbLockModifiers(state_->display, XkbUseCoreKbd, affect, values);
    // Without this the request could sit in Xlib's output buffer; it is sent and handled before
    // the return.
    XSync(state_->display, False);
}

}  // namespace kav
