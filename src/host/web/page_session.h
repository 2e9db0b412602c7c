#pragma once
// Sessions in the page: a run recorded in the window's recording format, line by line into the
// page, and a recording (from the page or the window) replayed on the page's screen and speaker
// at the pace it was played. The recorder and the replay are the window's and headless runs'
// own (host/session); here are only what they write to and what a replay shows on.

#include <cstdint>
#include <streambuf>
#include <string>
#include <vector>

#include "host/driven_host.h"
#include "host/web/web_host.h"

namespace kav {

// The recording's bytes, handed to the page at each flush: after every whole line.
class PageRecordingOutput final : public std::streambuf {
protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    int sync() override;

private:
    std::string pending_;
};

// What a replay shows on: the page's screen, speaker and live region. The player's own keys and
// taps reach no game (Esc skips the waits); each clock reading of the recording comes at its
// moment on the page's clock, so that the replay takes as long as the session did.
class PageReplayOutputs final : public DrivenHost, HostScreen, HostSpeaker, HostKeyboard {
public:
    PageReplayOutputs(WebHost& page, bool keep_shots);

    // The page's clock and log; its screen, speaker and keyboard as a replay uses them.
    HostServices services() override;
    void advance_clock(double time) override;
    void take_shot(const std::string& name) override;

private:
    void attach_display(const Display& display) override;
    void detach_display(const Display& display) override;
    void screen_changed() override;
    void text_printed(int row, int column, std::string_view utf8) override;
    void tone(int hz, double start, double end) override;
    void silence(double at) override;
    void attach_input(HostInput& input) override;
    void detach_input(HostInput& input) override;
    void poll() override;
    LockState locks() override;
    void set_locks(LockState locks) override;

    // The player's input during a replay: kept from the game.
    struct PlayerInput final : HostInput {
        void key_pressed(const KeyEvent&) override {}
        void pointer_pressed(int, int) override {}
        void close_requested() override {}
    };

    WebHost& page_;
    HostServices page_services_;
    bool keep_shots_;
    bool hurried_ = false;
    double last_yield_ = 0;
    const Display* display_ = nullptr;
    PlayerInput player_;
    std::vector<std::uint32_t> rgb_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace kav
