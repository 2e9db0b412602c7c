#pragma once
// A headless host that plays a recording back: the game gets the clock readings, keys, lock
// states and frame period the window gave it, in the same calls, and must do what it did
// then (its trace events). Shots, trace and sound go to the headless host inside, whose clock
// follows the recorded one. Where the game and the recording part, the replay stops with a
// message naming the recording's line.

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

#include "host/driven_host.h"
#include "host/session/session_entry.h"
#include "host/shot_point.h"
#include "platform/host.h"

namespace kav {

struct Recording {
    std::string name;                  // how messages call it (the file name)
    std::string program;               // the version of the program that made it
    std::vector<SessionEntry> entries;
    std::vector<long long> lines;      // the line of each entry
    long long last_line = 0;           // the last complete line
    bool cut_mid_line = false;         // the file ends inside a line, which is left out
};

// Reads a whole recording; throws FatalError naming the line that is not an entry.
Recording parse_recording(std::istream& in, std::string name);
Recording read_recording(const std::filesystem::path& file);

struct ReplayOptions {
    std::vector<ShotPoint> shot_points;   // --shot-at
    std::filesystem::path shots_dir;      // where the shots go; empty: the current folder
    std::filesystem::path recording_file; // never overwritten by a shot
};

class SessionReplay final : public Host {
public:
    // `outputs` is attached, and gets the shots, the trace, the sound and the console output.
    SessionReplay(Recording recording, DrivenHost& outputs, ReplayOptions options);

    void attach(HostInput& input, const Display& display) override;
    double now() override;
    double start_time_of_day() override;
    void poll() override;
    void wait_until(double deadline) override;
    void screen_changed() override;
    double frame_period() override;
    void speaker_tone(int hz, double start, double end) override;
    void speaker_silence(double at) override;
    LockState locks() override;
    void set_locks(LockState locks) override;
    void console_output(std::string_view utf8) override;
    void trace(std::string_view event) override;

    // Called once with the game's exit status, after the game is gone: checks that the recording
    // ended so too. Gives the status, or 1 (after saying why on stderr) if the two parted.
    int finish(int status);

private:
    const SessionEntry& expect(SessionEntry::Kind kind, const std::string& asked);
    [[noreturn]] void went_apart(const std::string& what);
    std::string position() const;
    void deliver_following();
    void take_shot(const std::string& name);
    void advance_clock(double time);

    Recording recording_;
    DrivenHost& outputs_;
    ReplayOptions options_;
    HostInput* input_ = nullptr;
    std::size_t next_ = 0;               // the entry the game's next call must match
    long long polls_left_ = 0;           // of the poll entry just before next_
    long long polls_in_entry_ = 0;
    std::size_t last_input_;             // the last key or close: the final shot is taken before it
    long long keys_delivered_ = 0;
    std::vector<bool> points_taken_;
    bool final_taken_ = false;
    bool failed_ = false;
    double clock_ = 0;
    double frame_ = 0;
};

}  // namespace kav
