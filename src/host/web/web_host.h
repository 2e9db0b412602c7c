#pragma once
// The web host: the screen on a canvas, the speaker in Web Audio, the keyboard from the page's
// key events, the clock from the page's monotonic clock. Waiting suspends the program and gives
// the browser back its thread until the moment comes or input arrives; a wait only for input
// sets no timer for the clock's ticks.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display_changes.h"
#include "platform/host.h"

namespace kav {

// Places a screen of width x height pixels in its 4:3 area of the page, as the window does.
void place_screen(int width, int height);

class WebHost final : public Host {
public:
    // One host per run: its clock starts at 0 here. `trace`: keep the run's trace for the page.
    explicit WebHost(bool trace);
    // The last screen stays on the canvas.
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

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
    void text_printed(int row, int column, std::string_view utf8) override;

    // A recorded run: a wait for a key wakes once a second, as the window's does, so that the
    // recording's clock never runs further past a wait than a replay accepts.
    void set_recorded() { recorded_ = true; }

    // Shows the screen as it is now: the end of a run leaves its last screen on the canvas.
    void present();
    // The size of the screen last shown, 0 x 0 before the first.
    int shown_width() const { return shown_width_; }
    int shown_height() const { return shown_height_; }

private:
    // Presents a changed screen and sleeps until `deadline` (infinite: until input) or input.
    void sleep(double deadline);
    // Hands the waiting key events and clicks to the platform; true if there were any.
    bool deliver_input();

    HostInput* input_ = nullptr;
    const Display* display_ = nullptr;
    bool trace_ = false;
    bool recorded_ = false;
    double start_of_day_ = 0;
    bool dirty_ = true;
    int shown_width_ = 0;
    int shown_height_ = 0;
    LockState locks_;
    std::string console_line_;
    ShownScreen shown_;
    std::vector<std::uint32_t> rgb_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace kav
