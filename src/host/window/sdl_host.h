#pragma once
// The window host: the screen in an SDL window, the speaker on the sound card, the keyboard
// with its lock states. Everything of SDL and X11 stays behind this class. While it exists,
// signals that would end the program and failures of the X server end it the normal way,
// with the lock states given back (exit_signals.h, x11_errors.h).

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/host.h"

namespace kav {

class SdlHost final : public Host {
public:
    // Checks that a real display is there (throws FatalError naming the cause otherwise). The
    // window and the audio device (a warning and silence without one) open only when there is
    // something to show or play, so that an early failure never flashes a window.
    SdlHost();
    ~SdlHost() override;

    void attach(HostInput& input, const Display& display) override;
    double now() override;
    double start_time_of_day() override;
    void poll() override;
    void wait_until(double deadline) override;
    void wait_for_input(double deadline) override;
    void screen_changed() override;
    double frame_period() override;
    void speaker_tone(int hz, double start, double end) override;
    void speaker_silence(double at) override;
    LockState locks() override;
    void set_locks(LockState locks) override;
    void console_output(std::string_view utf8) override;
    void trace(std::string_view event) override;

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
