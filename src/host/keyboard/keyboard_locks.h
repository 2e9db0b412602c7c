#pragma once
// The keyboard's lock states as the desktop keeps them: through the X server's keyboard
// extension (XKB, x11_locks.cpp), or through Win32 (win32_locks.cpp). SDL learns them only from
// key events, so at start, and to set them at the end, the window asks the desktop directly.

#include <memory>
#include <optional>

#include "host/keyboard/last_resort.h"
#include "platform/host.h"

namespace kav {

class KeyboardLocks {
public:
    // Opens its own connection to `display_name` (null: $DISPLAY); nullptr if there is no X
    // server or it lacks XKB. Windows needs no connection.
    static std::unique_ptr<KeyboardLocks> open(const char* display_name = nullptr);
    ~KeyboardLocks();

    LockState read();
    // The connection, an Xlib ::Display* (null on Windows).
    void* connection() const;
    // Caps and Num Lock are set as locked modifiers; Scroll Lock has no modifier and is left alone.
    void write(LockState locks);
    // What write(locks) sends, made ready to be sent later on this connection by plain system
    // calls (see last_resort.h), followed by a request that the server answers. The connection
    // must not be used otherwise from then on.
    RawRequests raw_write(LockState locks);

private:
    KeyboardLocks() = default;
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kav
