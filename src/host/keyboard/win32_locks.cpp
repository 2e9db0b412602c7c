// The keyboard's lock states on Windows (keyboard_locks.h):
// read with GetKeyState and switched by pressing the lock key (SendInput), as
// Windows has no other way to set them for the whole desktop.
//
// A pressed lock key comes back to the window as a key event of its own; the game must not
// see those, so an SDL event filter drops as many lock key events as were sent.

#include <windows.h>

#include <SDL.h>

#include <atomic>

#include "host/keyboard/win32_keyboard.h"
#include "host/keyboard/keyboard_locks.h"

namespace kav {

namespace {

// Lock key presses sent and not yet come back, each a down and an up event.
std::atomic<int> caps_events_due{0};
std::atomic<int> num_events_due{0};
std::atomic<bool> keyboard_given_back{false};
std::atomic<bool> caps_known{false};
std::atomic<bool> num_known{false};
SDL_EventFilter previous_filter = nullptr;
void* previous_userdata = nullptr;

bool takes_due(std::atomic<int>& due) {
    int left = due.load();
    while (left > 0) {
        if (due.compare_exchange_weak(left, left - 1)) return true;
    }
    return false;
}

int SDLCALL drop_sent_lock_keys(void*, SDL_Event* event) {
    if (event->type == SDL_KEYDOWN || event->type == SDL_KEYUP) {
        const SDL_Scancode code = event->key.keysym.scancode;
        if (code == SDL_SCANCODE_CAPSLOCK && takes_due(caps_events_due)) return 0;
        if (code == SDL_SCANCODE_NUMLOCKCLEAR && takes_due(num_events_due)) return 0;
    }
    return previous_filter ? previous_filter(previous_userdata, event) : 1;
}

}  // namespace

namespace win32_keyboard {

LockState read_locks() {
    LockState locks;
    locks.caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    locks.num = (GetKeyState(VK_NUMLOCK) & 1) != 0;
    locks.scroll = (GetKeyState(VK_SCROLL) & 1) != 0;
    caps_known = locks.caps;
    num_known = locks.num;
    return locks;
}

LockState last_known_locks() {
    LockState locks;
    locks.caps = caps_known;
    locks.num = num_known;
    return locks;
}

bool given_back() { return keyboard_given_back; }

void press_lock_key(unsigned short virtual_key, bool counted) {
    INPUT presses[2] = {};
    for (INPUT& press : presses) {
        press.type = INPUT_KEYBOARD;
        press.ki.wVk = virtual_key;
        // Num Lock is an extended key; without the flag Windows takes it for Pause.
        press.ki.dwFlags = virtual_key == VK_NUMLOCK ? KEYEVENTF_EXTENDEDKEY : 0;
    }
    presses[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    if (counted) (virtual_key == VK_CAPITAL ? caps_events_due : num_events_due) += 2;
    if (!counted) keyboard_given_back = true;
    std::atomic<bool>& known = virtual_key == VK_CAPITAL ? caps_known : num_known;
    known = !known;
    SendInput(2, presses, sizeof(INPUT));
}

}  // namespace win32_keyboard

struct KeyboardLocks::State {};

std::unique_ptr<KeyboardLocks> KeyboardLocks::open(const char*, Reading) {
    static bool filter_installed = false;
    if (!filter_installed) {
        SDL_GetEventFilter(&previous_filter, &previous_userdata);
        SDL_SetEventFilter(drop_sent_lock_keys, nullptr);
        filter_installed = true;
    }
    std::unique_ptr<KeyboardLocks> locks(new KeyboardLocks());
    locks->state_ = std::make_unique<State>();
    return locks;
}

KeyboardLocks::~KeyboardLocks() = default;

LockState KeyboardLocks::read() { return win32_keyboard::read_locks(); }

void* KeyboardLocks::connection() const { return nullptr; }

// Against what the window last knew, with its own presses counted at once: GetKeyState sees a
// press only once the window has taken its events. Once the keyboard has been given back from
// a handler (win32_last_resort.cpp), another press would undo that.
void KeyboardLocks::write(LockState locks) {
    if (win32_keyboard::given_back()) return;
    const LockState now = win32_keyboard::last_known_locks();
    if (now.caps != locks.caps) win32_keyboard::press_lock_key(VK_CAPITAL, true);
    if (now.num != locks.num) win32_keyboard::press_lock_key(VK_NUMLOCK, true);
}

// The lock states to give back, for last_resort (win32_last_resort.cpp): Caps in the first
// byte, Num in the second.
RawRequests KeyboardLocks::raw_write(LockState locks) {
    RawRequests requests;
    requests.bytes[0] = locks.caps ? 1 : 0;
    requests.bytes[1] = locks.num ? 1 : 0;
    requests.size = 2;
    return requests;
}

}  // namespace kav
