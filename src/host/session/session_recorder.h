#pragma once
// A host around another (the window) that writes down, as it goes, everything the game gets from
// it and what the game does in return: a recording that a headless replay plays back exactly.
// It wraps the services a recording holds: the clock (its readings and waits), the keyboard
// (the input and the lock states) and the log (the trace, which the replay checks); the screen
// and the speaker are the inner host's own.
// Each entry is one whole line, flushed at once, so a crash or a kill leaves a recording that
// is good up to its last line. The format is in docs/recording.md.

#include <filesystem>
#include <iosfwd>
#include <string>

#include "host/session/session_entry.h"
#include "platform/host.h"

namespace kav {

class SessionRecorder final : public HostClock, public HostKeyboard, public HostLog {
public:
    // Writes into `out` (an output the run has opened and checked, or a test's stream); `name`
    // is how messages call it.
    SessionRecorder(HostServices inner, std::ostream& out, std::string name);
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // The inner host's services, the clock, keyboard and log written down on their way.
    HostServices services() { return {*this, inner_.screen, inner_.speaker, *this, *this}; }

    double now() override;
    double start_time_of_day() override;
    void wait_until(double deadline) override;
    void wait_for_input(double deadline) override;
    double frame_period() override;
    void attach_input(HostInput& input) override;
    void detach_input(HostInput& input) override;
    void poll() override;
    LockState locks() override;
    void set_locks(LockState locks) override;
    void console_output(std::string_view utf8) override;
    void trace(std::string_view event) override;

    // The player took a screen shot, saved as `file`; called by the inner host inside poll()
    // or wait_until(), where keys are delivered.
    void screenshot_taken(const std::filesystem::path& file);
    // Writes how the run ended. Gives `status`, or 1 if the recording could not be written whole.
    int finish(int status);

private:
    // What the inner host delivers, written down on its way to the platform.
    struct Deliveries final : HostInput {
        SessionRecorder& recorder;
        explicit Deliveries(SessionRecorder& r) : recorder(r) {}
        void key_pressed(const KeyEvent& key) override;
        void pointer_pressed(int x, int y) override;
        void close_requested() override;
    };

    void start();
    void put(const SessionEntry& entry);
    void put_polls();
    void note(const SessionEntry& entry);
    void note_delivery(const SessionEntry& entry);

    HostServices inner_;
    std::ostream* out_;
    std::string name_;
    HostInput* input_ = nullptr;
    Deliveries deliveries_{*this};
    long long lines_ = 0;
    bool failed_ = false;
    // Polls that delivered nothing since the last entry, written as one "poll N" before the next.
    long long quiet_polls_ = 0;
    bool in_poll_ = false;
    bool poll_written_ = false;  // the poll under way has been written, with what it delivers
};

}  // namespace kav
