#pragma once
// The emulated PC's interface to its host: what a host (a window, a headless run, a browser) gives it.
// The platform knows nothing of the machine it runs on beyond this interface.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kav {

class Display;

// The three lock keys of the host's own keyboard.
struct LockState {
    bool caps = false;
    bool num = false;
    bool scroll = false;
    friend bool operator==(const LockState&, const LockState&) = default;
};

// One key press as a PC keyboard reports it. The host resolves the character from its own
// layout, Shift and (host) Caps Lock; the platform decides from the emulated status byte what
// reaches read_key (Alt with a key, Num Lock on the keypad, Ctrl with a letter).
//
// `locks` is the host keyboard's lock states as they are with this key (for a lock key: after
// its own toggle, as far as the host can tell yet). The status byte's lock bits are taken from
// it on every press, so that they follow the keyboard even when a lock key's press was lost on
// the way or the lock was changed while another window had the keyboard. A host that cannot
// tell leaves it empty; the status byte then counts lock key presses instead, each one
// toggling its lock.
struct KeyEvent {
    std::uint8_t scan = 0;       // PC set-1 scan code of the key's position
    std::uint8_t character = 0;  // code page 437 character the layout gives, 0 for none
    bool keypad = false;         // a key of the numeric keypad (character is its Num Lock digit or '.')
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    std::optional<LockState> locks = std::nullopt;
};

// What the platform receives from its host. Hosts call these only from inside poll() or wait_until().
class HostInput {
public:
    virtual void key_pressed(const KeyEvent& key) = 0;
    // A click or tap on the screen at pixel (x, y) of the current mode (0,0 at the top left;
    // the host maps its own window or page coordinates to the screen's pixels).
    virtual void pointer_pressed(int x, int y) = 0;
    virtual void close_requested() = 0;  // the window was closed, or the script ended

protected:
    ~HostInput() = default;
};

// The services a host gives the platform, each an interface of its own with its contract here,
// and each realised by one backend per platform (src/host/<service>/). A host is a composition
// of backends: HostServices names the one of each service that a run uses. To port the game,
// start here: give each service a backend, then put them together as src/host/headless does.
//
// The platform calls every service from the thread that runs the game. It attaches the screen
// and the keyboard before it asks anything else, and lets go of them (keyboard first) as it
// goes, its display still there for those calls: after detach a service must touch neither the
// input nor the display it was given.

// ---- The clock ----
class HostClock {
public:
    // Seconds since the run began: real time in a window, virtual time in a headless run.
    virtual double now() = 0;
    // Seconds since midnight at now() == 0.
    virtual double start_time_of_day() = 0;
    // Presents a changed screen, then sleeps until `deadline` (on now()'s clock) or until input
    // arrives, and delivers it. May return early; callers loop.
    virtual void wait_until(double deadline) = 0;
    // As wait_until, for a caller that since its last wait has done nothing but find no key
    // waiting: until input arrives nothing it looks at can change, so a host on a real clock may
    // sleep past `deadline` (the clock tick at which it would look again) until input comes.
    // A host whose time is virtual lets it pass only to `deadline`, as this default does.
    virtual void wait_for_input(double deadline) { wait_until(deadline); }
    // Length of one display frame, in seconds (pacing of animations): the emulated screen's
    // retrace (platform/retrace.h) on every host that runs the game live; a replay gives what
    // its recording has.
    virtual double frame_period() = 0;

protected:
    ~HostClock() = default;
};

// ---- The screen ----
class HostScreen {
public:
    // The display the platform draws on, from attach_display until detach_display.
    virtual void attach_display(const Display& display) = 0;
    virtual void detach_display(const Display& display) { static_cast<void>(display); }
    // The display has changed since the last call; a host presents it before it next waits.
    virtual void screen_changed() = 0;
    // Text printed on a graphics screen, as UTF-8, from (row, column) of the text grid, for a
    // host that reads the screen out to a player who cannot see it. Others ignore it.
    virtual void text_printed(int row, int column, std::string_view utf8) {
        static_cast<void>(row);
        static_cast<void>(column);
        static_cast<void>(utf8);
    }

protected:
    ~HostScreen() = default;
};

// ---- The speaker ----
class HostSpeaker {
public:
    // A square wave of `hz` from `start` to `end` (now()'s clock, start >= now()).
    virtual void tone(int hz, double start, double end) = 0;
    // Silences at `at` and forgets every tone scheduled from then on.
    virtual void silence(double at) = 0;

protected:
    ~HostSpeaker() = default;
};

// ---- The keyboard (and the pointer) ----
class HostKeyboard {
public:
    // Where input goes, from attach_input until detach_input; the keyboard (or the clock, while it waits)
    // calls it only from inside poll() or a wait.
    virtual void attach_input(HostInput& input) = 0;
    virtual void detach_input(HostInput& input) { static_cast<void>(input); }
    // Delivers input that is already waiting, without sleeping. Cheap enough to call between
    // any two drawing operations; a host may present a changed screen here, at most once per refresh.
    virtual void poll() = 0;
    // The host keyboard's own lock states.
    virtual LockState locks() = 0;
    virtual void set_locks(LockState locks) = 0;

protected:
    ~HostKeyboard() = default;
};

// ---- The log ----
class HostLog {
public:
    // What the text screen prints is also the program's console output (the closing notice).
    virtual void console_output(std::string_view utf8) = 0;
    // One event of the run's trace, without its time stamp; hosts without a trace ignore it.
    virtual void trace(std::string_view event) = 0;

protected:
    ~HostLog() = default;
};

// The backends of one run, one for each service.
struct HostServices {
    HostClock& clock;
    HostScreen& screen;
    HostSpeaker& speaker;
    HostKeyboard& keyboard;
    HostLog& log;
};

}  // namespace kav
