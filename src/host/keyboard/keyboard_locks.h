#pragma once
// The keyboard's lock states through the X server's keyboard extension (XKB). SDL learns them
// only from key events, so at start, and to set them at the end, the host asks X directly.

#include <memory>
#include <optional>

#include "host/window/last_resort.h"
#include "platform/host.h"

namespace kav {

class X11Locks {
public:
    // Opens its own connection to `display_name` (null: $DISPLAY); nullptr if there is no X
    // server or it lacks XKB.
    static std::unique_ptr<X11Locks> open(const char* display_name = nullptr);
    ~X11Locks();

    LockState read();
    // The connection, an Xlib ::Display*.
    void* connection() const;
    // Caps and Num Lock are set as locked modifiers; Scroll Lock has no modifier and is left alone.
    void write(LockState locks);
    // What write(locks) sends, made ready to be sent later on this connection by plain system
    // calls (see last_resort.h), followed by a request that the server answers. The connection
    // must not be used otherwise from then on.
    RawRequests raw_write(LockState locks);

private:
    X11Locks() = default;
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kav
