#pragma once
// The window host: the screen in an SDL window, the speaker on the sound card, the keyboard
// with its lock states. Everything of SDL and X11 stays behind this class. SDL's one event
// queue wakes the clock's waits, brings the keys and says when to present, so the window's
// clock, screen and keyboard are this class; the speaker (sdl_speaker.h) and the log
// (console_log.h) are backends of their own. While it exists,
// signals that would end the program and failures of the X server end it the normal way,
// with the lock states given back (exit/exit_requests.h, exit/display_server_errors.h).

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/host.h"

namespace kav {

class SdlHost final : public HostClock, public HostScreen, public HostKeyboard {
public:
    // Checks that a real display is there (throws FatalError naming the cause otherwise). The
    // window and the audio device (a warning and silence without one) open only when there is
    // something to show or play, so that an early failure never flashes a window.
    SdlHost();
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    HostServices services();

    // The clock: real time, waits in SDL's event queue.
    double now() override;
    double start_time_of_day() override;
    void wait_until(double deadline) override;
    void wait_for_input(double deadline) override;
    double frame_period() override;
    // The screen: presented at most once a refresh.
    void attach_display(const Display& display) override;
    void screen_changed() override;
    // The keyboard: SDL's key events, the lock states from the desktop (keyboard_locks.h).
    void attach_input(HostInput& input) override;
    void poll() override;
    LockState locks() override;
    void set_locks(LockState locks) override;

    // Whether the X server failed the window (refused a request, or lost the connection): the
    // program has then ended its normal way, after one message, and its exit status is 1.
    bool failed() const;

    // For measurements: called right after each presented frame with its time on the host's
    // clock, on the thread that runs the game. Unset (the default), presenting costs nothing more.
    using PresentObserver = std::function<void(double presented_at)>;
    void set_present_observer(PresentObserver observer);

    // Called with the file of each screen shot F12 has saved, inside poll() or wait_until().
    using ScreenshotObserver = std::function<void(const std::filesystem::path& file)>;
    void set_screenshot_observer(ScreenshotObserver observer);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kav
