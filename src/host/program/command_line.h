#pragma once
// The program's arguments: the window by default, or a headless run driven by a script.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/session/shot_point.h"
#include "platform/host.h"

namespace kav {

struct CommandLine {
    enum class Action { play, help, version };
    Action action = Action::play;
    bool headless = false;
    std::string script;                       // "-" for stdin
    double start_time_of_day = 12 * 3600.0;
    std::string shots_dir;
    std::string trace_file;
    std::string wav_file;
    LockState locks;
    std::string record_file;                  // --record: the window's session, written as it goes
    std::string replay_file;                  // --replay: a headless run driven by a recording
    std::vector<ShotPoint> shot_points;       // --shot-at, in a replay
};

// Arguments the program cannot mean; main prints the usage and exits with status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `args` without the program name.
CommandLine parse_command_line(const std::vector<std::string_view>& args);
std::string usage_text();

// "HH:MM:SS" as seconds since midnight; nullopt if malformed.
std::optional<double> parse_time_of_day(std::string_view text);

}  // namespace kav
