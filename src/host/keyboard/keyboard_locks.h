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
    // How read() learns the states. `ask` asks the X server each time, a round trip. `follow`
    // has the server tell the connection of every change as it happens (changes made in other
    // windows too), so that read() only takes in what has come and asks nothing: the window
    // reads the states with every key. The X server sends such a change before any key event
    // that follows it, so a key sees the states the keys before it left.
    enum class Reading { ask, follow };

    // Opens its own connection to `display_name` (null: $DISPLAY); nullptr if there is no X
    // server or it lacks XKB. Windows needs no connection, and reads the states for nothing.
    static std::unique_ptr<KeyboardLocks> open(const char* display_name = nullptr, Reading reading = Reading::ask);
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
