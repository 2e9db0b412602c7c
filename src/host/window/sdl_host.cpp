#include "host/window/sdl_host.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "host/clock/real_clock.h"
#include "host/window/event_wait.h"
#include "host/files/printable.h"
#include "host/exit/exit_requests.h"
#include "host/log/console_log.h"
#include "host/keyboard/last_resort.h"
#include "host/speaker/sdl_speaker.h"
#include "host/keyboard/sdl_keyboard.h"
#include "host/keyboard/sdl_pointer.h"
#include "host/screen/sdl_screen.h"
#include "host/files/screenshot_folder.h"
#include "host/window/window_screenshot.h"
#include "host/exit/display_server_errors.h"
#include "host/keyboard/sdl_key_modifiers.h"
#include "host/keyboard/stamped_key_modifiers.h"
#include "host/keyboard/keyboard_locks.h"
#include "host/files/data_paths.h"
#include "host/files/utf8_path.h"
#include "platform/display.h"
#include "platform/errors.h"
#include "platform/retrace.h"

namespace kav {

namespace {

constexpr double event_check_period = 0.001;

// Video drivers SDL falls back to when there is no screen: they show nothing.
bool is_invisible_driver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// The program by its full path: a command that works from any folder, whether the program was
// started from PATH, from a build folder or by a script.
std::string this_program() {
    const std::filesystem::path folder = data_places_of_this_program({}).program_folder;
    return folder.empty() ? "kavorimentas" : utf8_name(folder / "kavorimentas");
}

[[noreturn]] void no_display(const std::string& cause) {
    throw FatalError(program_message("no display (" + cause + "); set DISPLAY, or run headless: " +
                                     this_program() + " --headless --script FILE"));
}


}  // namespace

struct SdlHost::Impl {
    // The sound card opens at the first tone or the first picture, whichever comes first.
    struct Speaker final : HostSpeaker {
        Impl& impl;
        explicit Speaker(Impl& i) : impl(i) {}
        void tone(int hz, double start, double end) override { impl.sound().tone(hz, start, end); }
        void silence(double at) override { impl.sound().silence(at); }
    };

    // First of all, so that no signal finds the keyboard taken over and no one to give it back.
    ExitSignals signals;
    RealClock clock;
    HostInput* input = nullptr;
    const Display* display = nullptr;
    SdlScreen screen;
    EventWait event_wait;
    std::optional<SdlAudio> audio;
    Speaker speaker{*this};
    ConsoleLog log;
    std::unique_ptr<KeyboardLocks> desktop_locks;
    // A connection of its own for giving the keyboard back from a signal handler.
    std::unique_ptr<KeyboardLocks> locks_last_resort;
    bool window_kept_going = false;  // a lost connection no longer ends the program at once
    bool ending = false;             // a close request for a signal or X failure has been made
    SdlKeyboard keyboard{[this](const KeyEvent& key) { deliver(key); }};
    LockState locks_at_start;
    std::optional<LockState> locks_set;  // what the program last set the keyboard to
    bool dirty = false;
    double dirty_since = 0.0;  // when the screen first changed after the last present
    double last_present = -1.0;
    double last_event_check = -1.0;
    PresentObserver present_observer;
    ScreenshotObserver screenshot_observer;
    double title_notice_until = -1.0;  // the title names the last shot until then

    bool delivered = false;  // something reached the platform since the wait began
    std::optional<Uint16> x_key_modifiers;  // of the X key press whose SDL event comes next
    StampedKeyPresses x_key_presses;
    std::optional<bool> x_pressed_anew;  // the same press: whether the X server had it released before

    double now() { return clock.now(); }

    // A signal to end, or a failure of the X server, ends the program as closing the window does.
    void notice_ways_out() {
        if (ending || input == nullptr) return;
        const std::optional<std::string> failure = display_server::failure();
        if (signals.end_requested() == 0 && !failure) return;
        ending = true;
        if (failure) std::cerr << *failure << std::endl;
        delivered = true;
        input->close_requested();
    }

    // Once the window has been made and drawn into, a lost connection lets the program go on to
    // its normal end. While SDL is still making the window, the graphics driver does not
    // survive that: a loss then ends the program on the spot (see display_server_errors.h).
    void keep_going_when_lost() {
        if (window_kept_going || !desktop_locks) return;
        if (SDL_Window* window = SDL_GetWindowFromID(screen.window_id())) {
            display_server::keep_going_when_lost(window);
            window_kept_going = true;
        }
    }

    // A key or a click after a rest may bring a tone: the device starts opening before the
    // game has read it.
    void wake_sound() {
        if (audio) audio->wake(now());
    }

    void deliver(const KeyEvent& key) {
        delivered = true;
        if (input != nullptr) input->key_pressed(key);
    }

    void pointer_down(const SDL_Event& event) {
        if (display == nullptr) return;
        if (const std::optional<ScreenPoint> point = pointer_press(event, display->width(), display->height())) {
            delivered = true;
            if (input != nullptr) input->pointer_pressed(point->x, point->y);
        }
    }

    // A held key's repeat, by SDL's word, unless the X event shows the key was released before.
    bool pressed_anew(const SDL_KeyboardEvent& event) {
        const bool anew = event.repeat == 0 || x_pressed_anew.value_or(false);
        x_pressed_anew.reset();
        return anew;
    }

    void key_down(const SDL_KeyboardEvent& event, bool anew) {
        const SDL_Scancode scancode = event.keysym.scancode;
        const Uint16 mod = key_press_modifiers(event, x_key_modifiers);
        x_key_modifiers.reset();
        const bool alt = (mod & KMOD_ALT) != 0;
        const bool fullscreen_key = scancode == SDL_SCANCODE_F11 ||
                                    (alt && (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER));
        if (!fullscreen_key) {
            keyboard.key_down(event, mod);
            return;
        }
        if (anew) screen.toggle_fullscreen();
        keyboard.drop_next_text();
    }

    void handle(const SDL_Event& event) {
        // The X event of a key press comes just before SDL's own event for it.
        if (event.type == SDL_SYSWMEVENT) {
            if (event.syswm.msg != nullptr) {
                x_key_modifiers = stamped_key_modifiers(*event.syswm.msg);
                x_pressed_anew = x_key_presses.pressed_anew(*event.syswm.msg);
            }
            return;
        }
        if (event.type == SDL_TEXTINPUT) {
            keyboard.text_input(event.text.text);
            return;
        }
        keyboard.other_event();
        switch (event.type) {
            case SDL_KEYDOWN: {
                const bool anew = pressed_anew(event.key);
                if (anew) wake_sound();
                // F12, like F11, belongs to the host: the screen shot.
                if (event.key.keysym.scancode == SDL_SCANCODE_F12) {
                    if (anew) screenshot();
                    break;
                }
                key_down(event.key, anew);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_FINGERDOWN:
                wake_sound();
                pointer_down(event);
                break;
            case SDL_QUIT:
                delivered = true;
                if (input != nullptr) input->close_requested();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    screen.redraw_all();
                    dirty = true;
                }
                // Lock keys pressed while another window had the keyboard are learnt here.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && desktop_locks) {
                    keyboard.set_locks(desktop_locks->read());
                }
                break;
            default: break;
        }
    }

    void screenshot() {
        if (display == nullptr) return;
        try {
            const std::filesystem::path file = save_screenshot(*display, screenshot_folder(), std::time(nullptr));
            screen.set_title(("Kavorimentas: saved " + printable_file(file)).c_str());
            title_notice_until = now() + 2.0;
            if (screenshot_observer) screenshot_observer(file);
        } catch (const FatalError& error) {
            std::cerr << error.what() << std::endl;
        }
    }

    void restore_title() {
        if (title_notice_until < 0 || now() < title_notice_until) return;
        title_notice_until = -1.0;
        screen.set_title("Kavorimentas");
    }

    // One look at the display server, then the events it brought: SDL_PollEvent looks again
    // before each event, several system calls each time.
    void drain_events() {
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event);
        keyboard.flush();
    }

    // The sound device opens with the window, so that a failure at start (fonts, pictures)
    // ends with its one message and no sound warning before it. It opens after the first
    // picture is out, and on a thread of its own.
    SdlAudio& sound() {
        if (!audio) audio.emplace(clock.start());
        return *audio;
    }

    void present() {
        if (display == nullptr || display_server::connection_lost()) return;
        screen.present(*display);
        sound();
        keep_going_when_lost();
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
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,windows,offscreen");  // each where SDL has it
    }
    // SDL's own handlers for SIGINT and SIGTERM would take the place of ours.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Before SDL, which keeps the handlers it finds and puts them back when it quits.
    display_server::catch_failures();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) no_display(std::string("SDL: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver != nullptr ? driver : "none";
    if (driver == nullptr || is_invisible_driver(name)) {
        SDL_Quit();
        no_display("SDL video driver '" + name + "'");
    }
    if (name == "x11" || name == "windows") {  // Windows: win32_locks.cpp
        impl_->desktop_locks = KeyboardLocks::open(nullptr, KeyboardLocks::Reading::follow);
        impl_->locks_last_resort = KeyboardLocks::open();
        if (impl_->desktop_locks) display_server::keep_going_when_lost(impl_->desktop_locks->connection());
    }
    if (impl_->desktop_locks) impl_->keyboard.set_lock_source([locks = impl_->desktop_locks.get()] { return locks->read(); });
    LockState locks;
    if (impl_->desktop_locks) {
        locks = impl_->desktop_locks->read();
    } else {
        const SDL_Keymod mod = SDL_GetModState();
        locks.caps = (mod & KMOD_CAPS) != 0;
        locks.num = (mod & KMOD_NUM) != 0;
    }
    impl_->keyboard.set_locks(locks);
    impl_->locks_at_start = locks;
    // Each key press takes its modifiers from its own X event.
    if (impl_->desktop_locks) {
        queue_only_key_stamps();
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
    SDL_StartTextInput();
}

SdlHost::~SdlHost() {
    // A run that took over the keyboard and ended without giving it back leaves it as it was found.
    if (impl_->locks_set && *impl_->locks_set != impl_->locks_at_start) set_locks(impl_->locks_at_start);
    last_resort::disarm();
    const bool sound_ended = !impl_->audio || impl_->audio->shut_down();
    impl_->audio.reset();
    impl_->desktop_locks.reset();
    if (display_server::connection_lost()) {
        // The window cannot be taken down without its server; the program ends right after.
        // Kept in a static so that the leak checker sees it held, not lost.
        [[maybe_unused]] static Impl* abandoned = nullptr;
        abandoned = impl_.release();
        return;
    }
    impl_.reset();  // the window goes before SDL itself
    if (sound_ended) {
        SDL_Quit();
    } else {
        // A sound library that hung closing the device is left running: SDL_Quit would wait for it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

HostServices SdlHost::services() { return {*this, *this, impl_->speaker, *this, impl_->log}; }

void SdlHost::attach_display(const Display& display) { impl_->display = &display; }
void SdlHost::attach_input(HostInput& input) { impl_->input = &input; }

double SdlHost::now() { return impl_->now(); }
double SdlHost::start_time_of_day() { return impl_->clock.start_time_of_day(); }

void SdlHost::poll() {
    // Asking the X server for events is a system call or two: a busy stretch of steps (a line of
    // text is dozens) asks once a millisecond.
    const double now = impl_->now();
    if (impl_->screen.is_open() && now - impl_->last_event_check >= event_check_period) {
        impl_->drain_events();
        impl_->last_event_check = now;
    }
    impl_->notice_ways_out();
    impl_->restore_title();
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
    impl_->notice_ways_out();
    if (impl_->delivered) return;
    if (impl_->audio) impl_->audio->rest_when_quiet(impl_->now());
    const double left = deadline - impl_->now();
    if (!(left > 0)) return;
    // Sleep until something happens or the deadline comes; a wait without a deadline wakes once
    // a second all the same.
    SDL_Event event;
    if (impl_->event_wait.wait(left, SDL_GetWindowFromID(impl_->screen.window_id()), event)) {
        impl_->handle(event);
        impl_->drain_events();
    }
    impl_->notice_ways_out();
    if (impl_->dirty) impl_->present();
    impl_->restore_title();
}

// Only input can end a wait for a key, so the window sleeps through the clock's ticks. The
// wait without a deadline still wakes once a second, which lets the sound device rest and the
// ways out be noticed.
void SdlHost::wait_for_input(double) { wait_until(std::numeric_limits<double>::infinity()); }

void SdlHost::screen_changed() {
    if (impl_->dirty) return;
    impl_->dirty = true;
    impl_->dirty_since = impl_->now();
}

// The emulated screen's retrace, not the monitor's refresh: the window shows the latest picture
// at its own pace, and an animation lasts as long as headless.
double SdlHost::frame_period() { return retrace_period; }

LockState SdlHost::locks() { return impl_->keyboard.locks(); }

void SdlHost::set_locks(LockState locks) {
    if (!impl_->locks_set && impl_->locks_last_resort) {
        last_resort::arm(impl_->locks_last_resort->raw_write(impl_->locks_at_start));
    }
    impl_->locks_set = locks;
    impl_->keyboard.set_locks(locks);
    if (impl_->desktop_locks) {
        impl_->desktop_locks->write(locks);
        return;
    }
    Uint16 mod = SDL_GetModState() & ~(KMOD_CAPS | KMOD_NUM);
    if (locks.caps) mod |= KMOD_CAPS;
    if (locks.num) mod |= KMOD_NUM;
    SDL_SetModState(static_cast<SDL_Keymod>(mod));
}

void SdlHost::set_screenshot_observer(ScreenshotObserver observer) {
    impl_->screenshot_observer = std::move(observer);
}

bool SdlHost::failed() const { return display_server::failure().has_value(); }

void SdlHost::set_present_observer(PresentObserver observer) { impl_->present_observer = std::move(observer); }

}  // namespace kav
