// The last resort on Windows (last_resort.h; posix_last_resort.cpp elsewhere): giving the lock states
// back from a console control handler or an unhandled-exception filter, where the program's
// normal way out cannot be waited for. Those run on threads of their own, whose keyboard state
// is not the window's, so they go by what the window last knew of the keyboard.

#include <windows.h>

#include <atomic>

#include "host/keyboard/last_resort.h"
#include "host/keyboard/win32_keyboard.h"

namespace kav::last_resort {

namespace {

std::atomic<bool> armed{false};
std::atomic<bool> caps_wanted{false};
std::atomic<bool> num_wanted{false};
std::atomic_flag given_back = ATOMIC_FLAG_INIT;

}  // namespace

void arm(const RawRequests& requests) {
    caps_wanted = requests.bytes[0] != 0;
    num_wanted = requests.bytes[1] != 0;
    armed = true;
}

void disarm() { armed = false; }

void give_keyboard_back() {
    if (!armed || given_back.test_and_set()) return;
    const LockState now = win32_keyboard::last_known_locks();
    if (now.caps != caps_wanted) win32_keyboard::press_lock_key(VK_CAPITAL, false);
    if (now.num != num_wanted) win32_keyboard::press_lock_key(VK_NUMLOCK, false);
    Sleep(50);  // the presses are on their way before the process goes
}

}  // namespace kav::last_resort
