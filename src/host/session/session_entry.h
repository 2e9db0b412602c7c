#pragma once
// One line of a session recording: what the window told the game (clock readings, keys, lock
// states, its frame period), where the game asked for input, and what the game did in return
// (its trace events), so that a replay can check it takes the same path.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace kav {

// The first line of every recording, and the version of the format it names.
inline constexpr std::string_view recording_header = "kavorimentas recording 1";

struct SessionEntry {
    enum class Kind {
        program,  // text: the program version that made it
        start,    // number: start_time_of_day()
        now,      // number: a clock reading
        frame,    // number: frame_period()
        locks,    // locks: what locks() gave
        poll,     // count: so many calls of poll(); the last one delivers the entries that follow
        wait,     // number: wait_until(number); delivers the entries that follow
        key,      // key: a key press delivered
        click,    // x, y: a click or tap on the screen delivered, in screen pixels
        close,    // a close request delivered
        shot,     // text: a screen shot the player took (its file name without ".png")
        trace,    // text: a trace event of the game
        end,      // count: the run ended with this exit status
    };
    Kind kind = Kind::now;
    double number = 0;
    long long count = 0;
    LockState locks;
    KeyEvent key;
    int x = 0;
    int y = 0;
    std::string text;
};

// The line without its line end.
std::string format_entry(const SessionEntry& entry);
// nullopt if the line is not an entry.
std::optional<SessionEntry> parse_entry(std::string_view line);

// Whether an entry is something the host delivers inside poll() or wait_until().
bool is_delivery(SessionEntry::Kind kind);

// Shortest text that reads back as the same double.
std::string exact_number(double value);

}  // namespace kav
