#pragma once
// One line of a headless script: "wait S", "press KEY", "click X Y", "shot NAME", or nothing
// (blank, comment).

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "host/headless/key_names.h"
#include "host/files/shot_name.h"

namespace kav {

struct WaitCommand {
    double seconds = 0;
    friend bool operator==(const WaitCommand&, const WaitCommand&) = default;
};
struct PressCommand {
    ScriptKey key;
    friend bool operator==(const PressCommand&, const PressCommand&) = default;
};
// A click or tap at pixel (X, Y) of the screen.
struct ClickCommand {
    int x = 0;
    int y = 0;
    friend bool operator==(const ClickCommand&, const ClickCommand&) = default;
};
struct ShotCommand {
    std::string name;
    friend bool operator==(const ShotCommand&, const ShotCommand&) = default;
};

using ScriptCommand = std::variant<WaitCommand, PressCommand, ClickCommand, ShotCommand>;

// The largest screen, the game mode's 640x480: a click must lie on it.
inline constexpr int click_width = 640;
inline constexpr int click_height = 480;

// The longest line a script may hold, as a recording's: a command is a few words, and a line
// that never ends (a device, a file of zeros) is refused once it is this long.
inline constexpr std::size_t longest_script_line = 4096;

// The longest wait a line may ask for: a week of virtual time, room for runs across midnight
// and long soaks, while a run stays a matter of seconds of real time.
inline constexpr double longest_wait = 7 * 24 * 3600.0;

// Parses one line (without its line end). Blank and comment lines give nullopt. A line the
// script cannot mean throws FatalError naming `line_number` and the line.
std::optional<ScriptCommand> parse_script_line(std::string_view line, long long line_number);

// Reads a script one command at a time, only as far as asked. A UTF-8 byte-order mark at the
// start (as some editors write) is skipped. A read that fails throws FatalError naming `name`
// ("the script s.txt"); a line longer than longest_script_line, one naming its line.
class ScriptReader {
public:
    explicit ScriptReader(std::istream& in, std::string name = "the script") : in_(in), name_(std::move(name)) {}
    // The next command, or nullopt at the end of the script.
    std::optional<ScriptCommand> next();
    // Whether the next command is a press or a click: reads one command ahead, which next()
    // then gives.
    bool next_is_input();

private:
    std::optional<ScriptCommand> read_command();
    std::optional<std::string> read_line();

    std::istream& in_;
    std::string name_;
    long long line_number_ = 0;
    bool has_read_ahead_ = false;
    std::optional<ScriptCommand> read_ahead_;
};

}  // namespace kav
