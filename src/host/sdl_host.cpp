#include "host/sdl_host.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "host/sdl_audio.h"
#include "host/sdl_keys.h"
#include "host/sdl_screen.h"
#include "host/x11_locks.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/errors.h"

namespace kav {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double event_check_period = 0.001;

// Video drivers SDL falls back to when there is no screen: they show nothing.
bool is_invisible_driver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

[[noreturn]] void no_display(const std::string& cause) {
    throw FatalError("kavorimentas: no display (" + cause +
                     "); set DISPLAY, or run headless: kavorimentas --headless --script FILE");
}

double local_time_of_day() {
    const auto wall = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(wall);
    std::tm local{};
    localtime_r(&t, &local);
    const double fraction =
        std::chrono::duration<double>(wall - std::chrono::system_clock::from_time_t(t)).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

// The layout's character for a key when no text input came with it (Ctrl, Alt, dead keys).
std::uint8_t layout_character(SDL_Scancode scancode, bool shift, bool caps) {
    const SDL_Keycode code = SDL_GetKeyFromScancode(scancode);
    if (code <= 0 || code >= 0x110000 || (code & SDLK_SCANCODE_MASK) != 0) return 0;
    char32_t c = static_cast<char32_t>(code);
    const bool letter = c >= 'a' && c <= 'z';
    if (letter && shift != caps) c = c - 'a' + 'A';
    if (c >= 0x80) {
        std::string utf8;
        // Layout keys beyond ASCII (ä, ö, ü, ß) are code points below U+0800.
        if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
        const std::string cp437 = to_cp437(utf8);
        return cp437.size() == 1 ? static_cast<std::uint8_t>(cp437[0]) : 0;
    }
    return c >= 0x20 && c < 0x7F ? static_cast<std::uint8_t>(c) : 0;
}

}  // namespace

struct SdlHost::Impl {
    Clock::time_point start = Clock::now();
    double start_of_day = local_time_of_day();
    HostInput* input = nullptr;
    const Display* display = nullptr;
    SdlScreen screen;
    std::optional<SdlAudio> audio;
    std::unique_ptr<X11Locks> x11;
    LockState locks;
    LockState locks_at_start;
    bool dirty = false;
    double dirty_since = 0.0;  // when the screen first changed after the last present
    double last_present = -1.0;
    double last_event_check = -1.0;
    PresentObserver present_observer;

    // A key whose character is still to come from the text input that follows it.
    std::optional<KeyEvent> pending;
    SDL_Scancode pending_scancode = SDL_SCANCODE_UNKNOWN;
    // The next text input belongs to a key already delivered (with Alt, Ctrl, the keypad).
    bool drop_next_text = false;
    bool delivered = false;  // something reached the platform since the wait began

    double now() const { return std::chrono::duration<double>(Clock::now() - start).count(); }

    void deliver(const KeyEvent& key) {
        delivered = true;
        if (input != nullptr) input->key_pressed(key);
    }

    void flush_pending() {
        if (!pending) return;
        KeyEvent key = *pending;
        pending.reset();
        key.character = layout_character(pending_scancode, key.shift, locks.caps);
        drop_next_text = true;
        deliver(key);
    }

    void toggle_lock(SDL_Scancode scancode) {
        if (scancode == SDL_SCANCODE_CAPSLOCK) locks.caps = !locks.caps;
        if (scancode == SDL_SCANCODE_NUMLOCKCLEAR) locks.num = !locks.num;
        if (scancode == SDL_SCANCODE_SCROLLLOCK) locks.scroll = !locks.scroll;
    }

    void key_down(const SDL_KeyboardEvent& event) {
        const SDL_Scancode scancode = event.keysym.scancode;
        const Uint16 mod = event.keysym.mod;
        const bool alt = (mod & KMOD_ALT) != 0;
        const bool fullscreen_key = scancode == SDL_SCANCODE_F11 ||
                                    (alt && (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER));
        if (fullscreen_key) {
            if (event.repeat == 0) screen.toggle_fullscreen();
            drop_next_text = true;
            return;
        }
        const bool lock_key = scancode == SDL_SCANCODE_CAPSLOCK || scancode == SDL_SCANCODE_NUMLOCKCLEAR ||
                              scancode == SDL_SCANCODE_SCROLLLOCK;
        if (lock_key && event.repeat != 0) return;
        const std::optional<PcKey> pc = pc_key(scancode);
        if (!pc) return;
        if (lock_key) toggle_lock(scancode);

        KeyEvent key;
        key.scan = pc->scan;
        key.keypad = pc->keypad;
        key.shift = (mod & KMOD_SHIFT) != 0;
        key.ctrl = (mod & KMOD_CTRL) != 0;
        key.alt = alt;
        if (pc->gives_text && !key.ctrl && !key.alt) {
            pending = key;
            pending_scancode = scancode;
            return;
        }
        key.character = pc->fixed_character;
        if (pc->gives_text) key.character = layout_character(scancode, key.shift, locks.caps);
        // With Alt or Ctrl, or on the keypad, SDL may still send text: the key is complete as it is.
        drop_next_text = pc->gives_text || pc->keypad;
        deliver(key);
    }

    void text_input(const char* utf8) {
        const std::string cp437 = to_cp437(utf8);
        if (cp437.empty()) return;
        std::size_t first = 0;
        if (pending) {
            KeyEvent key = *pending;
            pending.reset();
            key.character = static_cast<std::uint8_t>(cp437[0]);
            deliver(key);
            first = 1;
        }
        // Text without a key of its own (a composed character): delivered as characters alone.
        for (std::size_t i = first; i < cp437.size(); ++i) {
            KeyEvent key;
            key.character = static_cast<std::uint8_t>(cp437[i]);
            deliver(key);
        }
    }

    void handle(const SDL_Event& event) {
        if (event.type == SDL_TEXTINPUT) {
            const bool drop = drop_next_text && !pending;
            drop_next_text = false;
            if (!drop) text_input(event.text.text);
            return;
        }
        flush_pending();
        drop_next_text = false;
        switch (event.type) {
            case SDL_KEYDOWN: key_down(event.key); break;
            case SDL_QUIT:
                delivered = true;
                if (input != nullptr) input->close_requested();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    dirty = true;
                }
                // Lock keys pressed while another window had the keyboard are learnt here.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && x11) {
                    const LockState now_set = x11->read();
                    locks.caps = now_set.caps;
                    locks.num = now_set.num;
                }
                break;
            default: break;
        }
    }

    void drain_events() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) handle(event);
        flush_pending();
    }

    // The sound device opens with the window, so that a failure at start (fonts, pictures)
    // ends with its one message and no sound warning before it.
    SdlAudio& sound() {
        if (!audio) audio.emplace(start);
        return *audio;
    }

    void present() {
        if (display == nullptr) return;
        sound();
        screen.present(*display);
        dirty = false;
        last_present = now();
        if (present_observer) present_observer(last_present);
    }
};

SdlHost::SdlHost() : impl_(std::make_unique<Impl>()) {
    // Without a runtime folder Wayland cannot be there, and trying it makes libwayland print
    // its own complaint before ours: leave it out of SDL's search then.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
        std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,offscreen");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) no_display(std::string("SDL: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver != nullptr ? driver : "none";
    if (driver == nullptr || is_invisible_driver(name)) {
        SDL_Quit();
        no_display("SDL video driver '" + name + "'");
    }
    if (name == "x11") impl_->x11 = X11Locks::open();
    if (impl_->x11) {
        impl_->locks = impl_->x11->read();
    } else {
        const SDL_Keymod mod = SDL_GetModState();
        impl_->locks.caps = (mod & KMOD_CAPS) != 0;
        impl_->locks.num = (mod & KMOD_NUM) != 0;
    }
    impl_->locks_at_start = impl_->locks;
    SDL_StartTextInput();
}

SdlHost::~SdlHost() {
    // A run that ended without giving the keyboard back leaves it as it was found.
    if (impl_->locks != impl_->locks_at_start) set_locks(impl_->locks_at_start);
    impl_->audio.reset();
    impl_->x11.reset();
    impl_.reset();  // the window goes before SDL itself
    SDL_Quit();
}

void SdlHost::attach(HostInput& input, const Display& display) {
    impl_->input = &input;
    impl_->display = &display;
}

double SdlHost::now() { return impl_->now(); }
double SdlHost::start_time_of_day() { return impl_->start_of_day; }

void SdlHost::poll() {
    // Asking the X server for events is a system call or two: a busy stretch of steps (a line of
    // text is dozens) asks once a millisecond.
    const double now = impl_->now();
    if (impl_->screen.is_open() && now - impl_->last_event_check >= event_check_period) {
        impl_->drain_events();
        impl_->last_event_check = now;
    }
    // While the program is busy, a picture goes out only once it has been drawing for a whole
    // refresh without waiting: a short sequence of steps (a stone, a line of text) is shown
    // complete by the wait that follows it, never half drawn.
    const double period = impl_->screen.refresh_period();
    if (impl_->dirty && now - impl_->dirty_since >= period && now - impl_->last_present >= period) impl_->present();
}

void SdlHost::wait_until(double deadline) {
    if (impl_->dirty || !impl_->screen.is_open()) impl_->present();
    impl_->delivered = false;
    impl_->drain_events();
    if (impl_->delivered) return;
    if (impl_->audio) impl_->audio->rest_when_quiet(impl_->now());
    const double left = deadline - impl_->now();
    if (!(left > 0)) return;
    // Sleep in the event queue until something happens or the deadline comes; a wait without
    // a deadline wakes once a second all the same.
    const int ms = std::isfinite(left) ? static_cast<int>(std::ceil(std::min(left, 1.0) * 1000.0)) : 1000;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms) != 0) {
        impl_->handle(event);
        impl_->drain_events();
    }
    if (impl_->dirty) impl_->present();
}

void SdlHost::screen_changed() {
    if (impl_->dirty) return;
    impl_->dirty = true;
    impl_->dirty_since = impl_->now();
}

double SdlHost::frame_period() { return impl_->screen.refresh_period(); }

void SdlHost::speaker_tone(int hz, double start, double end) { impl_->sound().tone(hz, start, end); }
void SdlHost::speaker_silence(double at) { impl_->sound().silence(at); }

LockState SdlHost::locks() { return impl_->locks; }

void SdlHost::set_locks(LockState locks) {
    impl_->locks = locks;
    if (impl_->x11) {
        impl_->x11->write(locks);
        return;
    }
    Uint16 mod = SDL_GetModState() & ~(KMOD_CAPS | KMOD_NUM);
    if (locks.caps) mod |= KMOD_CAPS;
    if (locks.num) mod |= KMOD_NUM;
    SDL_SetModState(static_cast<SDL_Keymod>(mod));
}

void SdlHost::console_output(std::string_view utf8) {
    std::cout << utf8;
    std::cout.flush();
}

void SdlHost::trace(std::string_view) {}

void SdlHost::set_present_observer(PresentObserver observer) { impl_->present_observer = std::move(observer); }

}  // namespace kav
