#pragma once
// A recording read one line at a time, in bounded memory however long it is, each line checked
// as data before anything acts on it: its syntax, its place (nothing after the end) and the
// clock readings it gives (finite, within the clock's range, never running backwards, never
// further ahead than the recorded waits allow).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>

#include "host/session/session_entry.h"

namespace kav {

// The longest line a recording holds: its entries are short; a longer line is no entry.
inline constexpr std::size_t longest_recording_line = 4096;
// The latest clock reading a recording may give, in seconds since the run began (about 31
// years): far beyond any session, far within what the PC's tick counter can hold.
inline constexpr double latest_recorded_time = 1e9;
// How far a clock reading may run ahead of the previous one, or of the deadline the game waited
// for since: a window whose process is stopped for a while (a stall, a debugger) reads a late
// clock, but not one a day ahead.
inline constexpr double longest_recorded_stall = 600;

struct RecordedEntry {
    SessionEntry entry;
    long long line = 0;
};

// The bytes of a recording, from any offset on, as often as asked: a replay reads ahead of
// itself with a second reader.
using RecordingBytes = std::function<std::unique_ptr<std::streambuf>(std::uint64_t offset)>;
// The recording in memory (tests, fuzzing).
RecordingBytes recording_in_memory(std::string text);
// A regular file open for reading (not owned), read with pread; `name` for messages.
RecordingBytes recording_in_file(int fd, std::string name);

class RecordingReader {
public:
    // Reads from `offset` as if line `line` ended there. From the start (offset 0), the header is
    // checked first and every entry as data; a reader from further on only looks ahead of one
    // that has checked the lines it reads.
    RecordingReader(const RecordingBytes& bytes, std::string name, std::uint64_t offset = 0, long long line = 0);

    // The next entry ("program" lines included), or nullopt at the end; FatalError naming the
    // line when a line is not a valid entry here.
    std::optional<RecordedEntry> next();

    long long last_line() const { return line_; }      // the last complete line read
    bool cut_mid_line() const { return cut_mid_line_; }  // the file ends inside a line, left out
    std::uint64_t offset() const { return offset_; }     // where the next line starts
    const std::string& name() const { return name_; }

private:
    std::optional<std::string> read_line();
    void check(const SessionEntry& entry, std::string_view line);

    std::unique_ptr<std::streambuf> in_;
    std::string name_;
    std::uint64_t offset_;
    long long line_;
    bool cut_mid_line_ = false;
    bool checks_clock_;
    bool ended_ = false;
    double clock_ = 0;     // the latest reading
    double allowed_ = 0;   // the latest deadline waited for since, or the reading
};

// What a whole recording holds, read through once before a replay begins: its faults are found
// before any output is written.
struct RecordingSummary {
    std::string name;
    std::string program;            // the version of the program that made it
    long long last_line = 0;
    bool cut_mid_line = false;
    long long last_input_line = 0;  // the last key, click or close: the final shot is taken before it
};

// Reads every entry; `on_shot` is called with the name of every shot the player took.
RecordingSummary read_recording(const RecordingBytes& bytes, std::string name,
                                const std::function<void(const std::string&)>& on_shot = {});

}  // namespace kav
