#pragma once
// The keyboard's lock states through the Win32 keyboard API, for the window's lock states
// (win32_locks.cpp) and for giving them back on the way out (win32_last_resort.cpp).

#include "platform/host.h"

namespace kav::win32_keyboard {

// As this thread's keyboard state has them (the window's thread).
LockState read_locks();
// What read_locks last found, adjusted by the window's own presses since; for any thread.
LockState last_known_locks();
// One press and release of a lock key (VK_CAPITAL, VK_NUMLOCK), which toggles it. A counted
// press is one of the window's own, whose key events the window drops when they come back.
void press_lock_key(unsigned short virtual_key, bool counted);
// Whether an uncounted press (the keyboard given back on the way out) has been made.
bool given_back();

}  // namespace kav::win32_keyboard
