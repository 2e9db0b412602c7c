/*
 * Reads and sets the keyboard's lock states through XKB, over an X connection that open makes and
 * the destructor closes. open also looks up what the other methods need: the Num Lock mask, the
 * extension's codes and the Scroll Lock indicator. With Reading::ask a read queries the server;
 * otherwise it takes in the change events that have come and returns the remembered state. write
 * and raw_write both change Caps and Num only, the second as protocol bytes handed to the caller.
 */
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
    // Zero when the keymap binds Num Lock to no modifier: num is then never read as on, and writes
    // leave it alone.
    unsigned int num_mask = 0;
    int xkb_opcode = 0;
    int xkb_event = 0;
    Atom scroll_indicator = None;
    // Stays -1 until ask finds the named indicator; until then indicator events are passed over.
    int scroll_index = -1;
    Reading reading = Reading::ask;
    LockState known;

    LockState ask();
    void take_in_changes();
};

std::unique_ptr<KeyboardLocks> KeyboardLocks::open(const char* display_name, Reading reading) {
    int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
    ::Display* display = XkbOpenDisplay(display_name, nullptr, nullptr, &major, &minor, &reason);
    if (display == nullptr) return nullptr;
    std::unique_ptr<KeyboardLocks> locks(new KeyboardLocks);
    locks->state_ = std::make_unique<State>();
    State& state = *locks->state_;
    state.display = display;
    state.reading = reading;
    XkbQueryExtension(display, &state.xkb_opcode, &state.xkb_event, nullptr, &major, &minor);
    // Num Lock is whichever modifier the keymap binds it to (usually Mod2).
    state.num_mask = XkbKeysymToModifiers(display, XK_Num_Lock);
    state.scroll_indicator = XInternAtom(display, "Scroll Lock", False);
    if (reading == Reading::follow) {
        // Told of changes from here on, then asked once: nothing falls between the two.
        XkbSelectEventDetails(display, XkbUseCoreKbd, XkbStateNotify, XkbModifierLockMask, XkbModifierLockMask);
        XkbSelectEventDetails(display, XkbUseCoreKbd, XkbIndicatorStateNotify, XkbAllIndicatorsMask,
                              XkbAllIndicatorsMask);
        // This also finds scroll_index, without which take_in_changes could not follow Scroll
        // Lock.
        state.known = state.ask();
    }
    return locks;
}

KeyboardLocks::~KeyboardLocks() {
    if (state_ && state_->display != nullptr) XCloseDisplay(state_->display);
}

void* KeyboardLocks::connection() const { return state_->display; }

LockState KeyboardLocks::State::ask() {
    LockState locks;
    XkbStateRec xkb{};
    // Only locked modifiers count, not those merely held down. When the request fails, caps and
    // num stay as LockState starts them.
    if (XkbGetState(display, XkbUseCoreKbd, &xkb) == Success) {
        locks.caps = (xkb.locked_mods & LockMask) != 0;
        locks.num = num_mask != 0 && (xkb.locked_mods & num_mask) != 0;
    }
    Bool on = False;
    int index = -1;
    if (scroll_indicator != None && XkbGetNamedIndicator(display, scroll_indicator, &index, &on, nullptr, nullptr)) {
        locks.scroll = on != False;
        scroll_index = index;
    }
    return locks;
}

// Takes in the changes the server has sent; reading them asks nothing of the server.
void KeyboardLocks::State::take_in_changes() {
    // XNextEvent waits when the queue is empty, so XPending is checked before each event.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != xkb_event) continue;
        const XkbEvent& xkb = reinterpret_cast<const XkbEvent&>(event);
        if (xkb.any.xkb_type == XkbStateNotify) {
            known.caps = (xkb.state.locked_mods & LockMask) != 0;
            known.num = num_mask != 0 && (xkb.state.locked_mods & num_mask) != 0;
        } else if (xkb.any.xkb_type == XkbIndicatorStateNotify && scroll_index >= 0) {
            // The event carries the indicators as one bit each: index 2 is tested with mask 4.
            known.scroll = (xkb.indicators.state & (1u << scroll_index)) != 0;
        }
    }
}

LockState KeyboardLocks::read() {
    if (state_->reading == Reading::ask) return state_->ask();
    state_->take_in_changes();
    return state_->known;
}

void KeyboardLocks::write(LockState locks) {
    // Modifiers outside affect keep their state. With Num Lock on Mod2 (16), Caps off and Num on
    // give affect 18 and values 16.
    const unsigned int affect = LockMask | state_->num_mask;
    const unsigned int values = (locks.caps ? LockMask : 0u) | (locks.num ? state_->num_mask : 0u);
    XkbLockModifiers(state_->display, XkbUseCoreKbd, affect, values);
    // Xlib buffers requests; this sends the change and waits until the server has handled it.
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
    // Request lengths count units of four bytes: 16 bytes give 4 here, and the 4 bytes of
    // GetInputFocus give 1.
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
