#include "host/web/web_host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "host/screen_layout.h"
#include "host/web/browser.h"
#include "host/web/web_keys.h"
#include "platform/display.h"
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

WebHost::WebHost(bool trace) : trace_(trace) {
    locks_ = locks_of_modifiers(kav_run_begins());
    start_of_day_ = kav_time_of_day();
}

// The canvas takes the pixels presented at the browser's next frame; they go with the host.
WebHost::~WebHost() { kav_paint(); }

void WebHost::attach(HostInput& input, const Display& display) {
    input_ = &input;
    display_ = &display;
}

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
    if (dirty_) present();
    if (deliver_input()) return;
    const double start = now();
    if (!(deadline > start)) return;
    // Frames are paced by the emulated screen's retrace, as on every host; the browser paints
    // the canvas as it is at its own next frame. Only a wait for input alone has no end: the
    // page ends no run but by a key or a tap, which wakes it.
    kav_wait(std::isfinite(deadline) ? std::min(deadline, start + longest_sleep) : deadline);
    deliver_input();
}

void WebHost::screen_changed() { dirty_ = true; }
double WebHost::frame_period() { return retrace_period; }

void WebHost::speaker_tone(int hz, double start, double end) { kav_tone(hz, start, end); }
void WebHost::speaker_silence(double at) { kav_silence(at); }

LockState WebHost::locks() { return locks_; }

// A page cannot switch the keyboard's lock keys: the program's wish changes nothing, and
// locks() goes on reporting what the key events say.
void WebHost::set_locks(LockState) {}

void WebHost::console_output(std::string_view utf8) {
    // The console takes whole lines.
    for (const char c : utf8) {
        if (c == '\n') {
            kav_console(console_line_.c_str());
            console_line_.clear();
        } else {
            console_line_ += c;
        }
    }
}

void WebHost::trace(std::string_view event) {
    if (!trace_) return;
    // The time of the step the event belongs to, as the program last saw the clock, not the
    // moment the page gets round to the line (a step's drawing takes its while in the page): as
    // headless, where time stands while the program runs. To the microsecond: the page's clock
    // is finer than the millisecond of the other traces.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.6f ", kav_last_reading());
    std::string line = stamp;
    line += event;
    kav_trace(line.c_str());
}

void WebHost::text_printed(int row, int column, std::string_view utf8) {
    kav_screen_text(display_ != nullptr ? display_->height() : 0, row, column, std::string(utf8).c_str());
}

// Only what changed since the last present is converted and put onto the canvas.
void WebHost::present() {
    if (display_ == nullptr) return;
    const ScreenArea changed = shown_.take_changes(*display_);
    dirty_ = false;
    if (changed.empty()) return;
    const int width = display_->width();
    display_->render(rgb_, changed);
    rgba_.resize(rgb_.size() * 4);
    for (int y = changed.y; y < changed.y + changed.height; ++y) {
        for (int x = changed.x; x < changed.x + changed.width; ++x) {
            const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            const std::uint32_t p = rgb_[i];
            rgba_[i * 4 + 0] = static_cast<std::uint8_t>(p >> 16);
            rgba_[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
            rgba_[i * 4 + 2] = static_cast<std::uint8_t>(p);
            rgba_[i * 4 + 3] = 0xFF;
        }
    }
    kav_present(rgba_.data(), width, display_->height(), changed.x, changed.y, changed.width, changed.height);
    if (display_->width() != shown_width_ || display_->height() != shown_height_) {
        shown_width_ = display_->width();
        shown_height_ = display_->height();
        place_screen(shown_width_, shown_height_);
    }
}

void place_screen(int width, int height) {
    int page_width = 0;
    int page_height = 0;
    double pixel_ratio = 1;
    kav_viewport(&page_width, &page_height, &pixel_ratio);
    const ScreenLayout layout = screen_layout(page_width, page_height, width, height);
    kav_place_screen(layout.x, layout.y, layout.width, layout.height, pixel_ratio, layout.repeat_x, layout.repeat_y);
}

bool WebHost::deliver_input() {
    if (kav_take_resize() != 0 && shown_width_ > 0) place_screen(shown_width_, shown_height_);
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
