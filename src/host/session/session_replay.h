#pragma once
// A headless host that plays a recording back: the game gets the clock readings, keys, lock
// states and frame period the window gave it, in the same calls, and must do what it did
// then (its trace events). The replay is the clock, the keyboard and the log that check the
// game against the recording; the screen and the speaker are the headless host's inside, which
// also writes the shots, the trace and the sound, its clock following the recorded one. Where the game and the recording part, the replay stops with a
// message naming the recording's line.
//
// The recording is read as the game goes, a line at a time, so that memory stays small however
// long it is; read_recording has checked it whole before. Once the game has ended (its exit is
// traced, or the platform lets go of the host), nothing throws: the platform's teardown runs in
// destructors. A parting found then is kept, and finish() tells it.

#include <optional>
#include <string>
#include <vector>

#include "host/driven_host.h"
#include "host/session/recording_reader.h"
#include "host/session/shot_point.h"
#include "platform/host.h"

namespace kav {

struct ReplayOptions {
    std::vector<ShotPoint> shot_points;   // --shot-at
};

class SessionReplay final : public HostClock, public HostKeyboard, public HostLog {
public:
    // `outputs` is attached, and gets the shots, the trace, the sound and the console output.
    SessionReplay(RecordingSummary summary, RecordingBytes bytes, DrivenHost& outputs, ReplayOptions options);
    SessionReplay(const SessionReplay&) = delete;
    SessionReplay& operator=(const SessionReplay&) = delete;

    // The recorded clock, keyboard and log, with the screen and speaker of the outputs.
    HostServices services();

    double now() override;
    double start_time_of_day() override;
    void wait_until(double deadline) override;
    double frame_period() override;
    void attach_input(HostInput& input) override;
    void detach_input(HostInput& input) override;
    void poll() override;
    LockState locks() override;
    void set_locks(LockState locks) override;
    void console_output(std::string_view utf8) override;
    void trace(std::string_view event) override;

    // Called once with the game's exit status, after the game is gone, and `failure_reported`
    // when its end has been reported already: checks that the recording ended so too. Gives the
    // status, or 1 if the two parted or a shot point was never reached. Never throws.
    int finish(int status, bool failure_reported);
    // What finish() found, one message each, for main to print once the outputs are finished.
    const std::vector<std::string>& messages() const { return messages_; }

private:
    const RecordedEntry* peek();
    const SessionEntry* expect(SessionEntry::Kind kind, const std::string& asked);
    void part(const std::string& what);
    bool tearing_down() const;
    std::string position();
    std::string recorded(const RecordedEntry& entry) const;
    void deliver_following();
    void take_shot(const std::string& name);
    void advance_clock(double time);
    void clock_after_wait();

    RecordingSummary summary_;
    RecordingBytes bytes_;
    RecordingReader reader_;
    std::optional<RecordedEntry> ahead_;  // the entry the game's next call must match, once read
    bool ahead_read_ = false;
    long long current_line_ = 0;          // the line of the entry met last
    DrivenHost& outputs_;
    HostServices output_services_;
    ReplayOptions options_;
    HostInput* input_ = nullptr;
    long long polls_left_ = 0;            // of the poll entry met last
    long long polls_in_entry_ = 0;
    long long keys_delivered_ = 0;
    std::vector<bool> points_taken_;
    bool final_taken_ = false;
    bool failed_ = false;
    bool ended_ = false;                  // the game has traced its exit
    bool detaching_ = false;              // the platform is letting go (its destructor runs)
    bool gone_ = false;                   // the platform has let go: no screen any more
    std::optional<std::string> parting_;  // found while tearing down
    std::vector<std::string> messages_;
    double clock_ = 0;
    double frame_ = 0;
};

}  // namespace kav
