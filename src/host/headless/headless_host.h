#pragma once
// The headless host: virtual time driven by a script of key presses, clicks, waits and shots.
// Same script and options, same run: shots, trace and sound byte for byte. A composition of
// backends: the virtual clock, which the script drives, the PNG shots, the WAV speaker (or a
// silent one) and the trace log; the script is the keyboard.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/driven_host.h"
#include "host/files/output_files.h"

namespace kav {

struct HeadlessOptions {
    double start_time_of_day = 12 * 3600.0;     // --start-time
    std::filesystem::path shots_dir;            // --shots; empty: the current directory
    std::ostream* trace = nullptr;              // --trace; null: no trace
    std::string trace_name;                     // the trace's file name, for messages
    std::filesystem::path wav_file;             // --wav; empty: no sound file
    int wav_fd = -1;                            // the sound file open already (taken over); -1: by its name
    std::uint64_t wav_limit = UINT64_MAX;       // most bytes of sound data (tests); else the format's
    const RunFiles* files = nullptr;            // the run's files, which no shot may be; null: none known
    std::string script_name = "the script";     // how messages call the script
    LockState locks;                            // --locks
    std::ostream* console = nullptr;            // where the text screen's output goes; null: stdout
};

class HeadlessHost final : public DrivenHost, public HostKeyboard {
public:
    // Reads the script from `script` one command at a time, only when the run needs the next one.
    HeadlessHost(std::istream& script, HeadlessOptions options);
    ~HeadlessHost();

    HostServices services() override;

    // The keyboard: the script's presses, typed in at the script's moments.
    void attach_input(HostInput& input) override;
    void detach_input(HostInput& input) override;
    void poll() override;
    LockState locks() override;
    void set_locks(LockState locks) override;

    // Flushes the trace and finishes the sound file, both whatever becomes of the other; called
    // once as the run ends. Throws FatalError when either cannot be written.
    void finish();
    // For a replay, which brings its own clock and input: moves the virtual clock on to `time`
    // (never back), and writes the screen to the shots folder as NAME.png now.
    void advance_clock(double time) override;
    void take_shot(const std::string& name) override;
    // The virtual clock's reading, for tests.
    double now();
    // What the log's console output has received, for tests.
    const std::string& console() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kav
