#include "host/keyboard/keyboard_locks.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/XKBproto.h>
#include <X11/keysym.h>

#include <cstring>

namespace kav {

struct KeyboardLocks::State {
    ::Display* display = nullptr;
    unsigned int num_mask = 0;
    int xkb_opcode = 0;
    Atom scroll_indicator = None;
};

std::unique_ptr<KeyboardLocks> KeyboardLocks::open(const char* display_name) {
    int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
    ::Display* display = XkbOpenDisplay(display_name, nullptr, nullptr, &major, &minor, &reason);
    if (display == nullptr) return nullptr;
    std::unique_ptr<KeyboardLocks> locks(new KeyboardLocks);
    locks->state_ = std::make_unique<State>();
    locks->state_->display = display;
    // Num Lock is whichever modifier the keymap binds it to (usually Mod2).
    locks->state_->num_mask = XkbKeysymToModifiers(display, XK_Num_Lock);
    locks->state_->scroll_indicator = XInternAtom(display, "Scroll Lock", False);
    int first_event = 0, first_error = 0;
    XQueryExtension(display, XkbName, &locks->state_->xkb_opcode, &first_event, &first_error);
    return locks;
}

KeyboardLocks::~KeyboardLocks() {
    if (state_ && state_->display != nullptr) XCloseDisplay(state_->display);
}

void* KeyboardLocks::connection() const { return state_->display; }

LockState KeyboardLocks::read() {
    LockState locks;
    XkbStateRec xkb{};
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

void KeyboardLocks::write(LockState locks) {
    const unsigned int affect = LockMask | state_->num_mask;
    const unsigned int values = (locks.caps ? LockMask : 0u) | (locks.num ? state_->num_mask : 0u);
    XkbLockModifiers(state_->display, XkbUseCoreKbd, affect, values);
    XSync(state_->display, False);
}

}  // namespace kav

namespace kav {

// The two requests in the connection's own byte order, which is this machine's: XKB's
// LatchLockState as XkbLockModifiers makes it, then GetInputFocus, whose reply tells that
// the first has been carried out.
RawRequests KeyboardLocks::raw_write(LockState locks) {
    XSync(state_->display, False);  // nothing of Xlib's own left to go out before them
    xkbLatchLockStateReq lock{};
    lock.reqType = static_cast<CARD8>(state_->xkb_opcode);
    lock.xkbReqType = X_kbLatchLockState;
    lock.length = sz_xkbLatchLockStateReq / 4;
    lock.deviceSpec = XkbUseCoreKbd;
    lock.affectModLocks = static_cast<CARD8>(LockMask | state_->num_mask);
    lock.modLocks = static_cast<CARD8>((locks.caps ? LockMask : 0u) | (locks.num ? state_->num_mask : 0u));
    xReq sync{};
    sync.reqType = X_GetInputFocus;
    sync.length = sz_xReq / 4;

    RawRequests raw;
    raw.fd = ConnectionNumber(state_->display);
    static_assert(sz_xkbLatchLockStateReq + sz_xReq <= sizeof raw.bytes);
    std::memcpy(raw.bytes, &lock, sz_xkbLatchLockStateReq);
    std::memcpy(raw.bytes + sz_xkbLatchLockStateReq, &sync, sz_xReq);
    raw.size = sz_xkbLatchLockStateReq + sz_xReq;
    raw.answered = true;
    return raw;
}

}  // namespace kav
