#include "host/web/web_host.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/browser/browser.h"
#include "host/keyboard/browser_keys.h"
#include "platform/keyboard.h"
#include "platform/retrace.h"

namespace kav {

namespace {

// A wait for a moment far off still wakes now and then, as in the window.
constexpr double longest_sleep = 1.0;

LockState locks_of_modifiers(int bits) {
    LockState locks;
    locks.caps = (bits & browser_modifier::caps) != 0;
    locks.num = (bits & browser_modifier::num) != 0;
    locks.scroll = (bits & browser_modifier::scroll) != 0;
    return locks;
}

}  // namespace

WebHost::WebHost(bool trace) : log_(trace) {
    locks_ = locks_of_modifiers(kav_run_begins());
    start_of_day_ = kav_time_of_day();
}

// The canvas takes the pixels presented once the step has ended; they go with the host.
WebHost::~WebHost() { kav_paint(); }

double WebHost::now() { return kav_now(); }
double WebHost::start_time_of_day() { return start_of_day_; }

// Key events reach the page only while the program waits, so there is nothing new here while it
// runs; and a canvas changed now would show only when the program next waits anyway.
void WebHost::poll() { deliver_input(); }

void WebHost::wait_until(double deadline) { sleep(deadline); }

// Each wake of the page costs the browser far more than the program's pass over its loop: a
// loop that waits only for a key sleeps until the key comes, the ticks passing unseen.
void WebHost::wait_for_input(double deadline) {
    sleep(recorded_ ? deadline + longest_sleep : std::numeric_limits<double>::infinity());
}

void WebHost::sleep(double deadline) {
    if (screen_.dirty()) screen_.present();
    if (deliver_input()) return;
    const double start = now();
    if (!(deadline > start)) return;
    // Frames are paced by the emulated screen's retrace, as on every host; the page paints the
    // canvas as it is once this step has ended. Only a wait for input alone has no end: the
    // page ends no run but by a key or a tap, which wakes it.
    kav_wait(std::isfinite(deadline) ? std::min(deadline, start + longest_sleep) : deadline);
    deliver_input();
}

double WebHost::frame_period() { return retrace_period; }

LockState WebHost::locks() { return locks_; }

// A page cannot switch the keyboard's lock keys: the program's wish changes nothing, and
// locks() goes on reporting what the key events say.
void WebHost::set_locks(LockState) {}

bool WebHost::deliver_input() {
    if (kav_take_resize() != 0) screen_.page_resized();
    bool delivered = false;
    char code[32];
    char key[32];
    int x = 0;
    int y = 0;
    for (int bits; (bits = kav_take_input(code, sizeof code, key, sizeof key, &x, &y)) >= 0;) {
        if (code[0] == '\0') {
            delivered = true;
            if (input_ != nullptr) input_->pointer_pressed(x, y);
            continue;
        }
        BrowserModifiers modifiers;
        modifiers.shift = (bits & browser_modifier::shift) != 0;
        modifiers.ctrl = (bits & browser_modifier::ctrl) != 0;
        modifiers.alt = (bits & browser_modifier::alt) != 0;
        modifiers.locks = locks_of_modifiers(bits);
        locks_ = modifiers.locks;
        // The event's lock states stay out of the KeyEvent: a page cannot switch the keyboard's
        // locks off as the window does, so the status byte follows the lock presses made here
        // from the cleared state the program starts with. Taken from every event, a Num Lock
        // left on would keep the hot keys from ever matching.
        // For the same reason Num Lock stays off there: the keypad keys follow the browser's own
        // Num Lock (browser_key), and a Num Lock pressed in the page never silences the hot keys.
        const std::optional<KeyEvent> event = browser_key(code, key, modifiers);
        if (!event || event->scan == scan_code::num_lock) continue;
        delivered = true;
        if (input_ != nullptr) input_->key_pressed(*event);
    }
    return delivered;
}

}  // namespace kav
