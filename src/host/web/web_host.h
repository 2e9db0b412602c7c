#pragma once
// The web host: the screen on a canvas, the speaker in Web Audio, the keyboard from the page's
// key events, the clock from the page's monotonic clock. Waiting suspends the program and gives
// the browser back its thread until the moment comes or input arrives; a wait only for input
// sets no timer for the clock's ticks. The page's wait brings its input, so the web clock and
// keyboard are this class; the screen, speaker and log are backends of their own.

#include "host/log/web_log.h"
#include "host/screen/web_screen.h"
#include "host/speaker/web_speaker.h"
#include "platform/host.h"

namespace kav {

class WebHost final : public HostClock, public HostKeyboard {
public:
    // One host per run: its clock starts at 0 here. `trace`: keep the run's trace for the page.
    explicit WebHost(bool trace);
    // The last screen stays on the canvas.
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    HostServices services() { return {*this, screen_, speaker_, *this, log_}; }

    double now() override;
    double start_time_of_day() override;
    void wait_until(double deadline) override;
    void wait_for_input(double deadline) override;
    double frame_period() override;
    void attach_input(HostInput& input) override { input_ = &input; }
    void poll() override;
    LockState locks() override;
    void set_locks(LockState locks) override;

    // A recorded run: a wait for a key wakes once a second, as the window's does, so that the
    // recording's clock never runs further past a wait than a replay accepts.
    void set_recorded() { recorded_ = true; }

    // Shows the screen as it is now: the end of a run leaves its last screen on the canvas.
    void present() { screen_.present(); }

private:
    // Presents a changed screen and sleeps until `deadline` (infinite: until input) or input.
    void sleep(double deadline);
    // Hands the waiting key events and clicks to the platform; true if there were any.
    bool deliver_input();

    WebScreen screen_;
    WebSpeaker speaker_;
    WebLog log_;
    HostInput* input_ = nullptr;
    bool recorded_ = false;
    double start_of_day_ = 0;
    LockState locks_;
};

}  // namespace kav
