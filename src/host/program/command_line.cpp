/*
 * Turns the argument list into one CommandLine in a single pass, then checks which options go
 * together. Each argument is split at its "=" if it has one, matched to an option, and its value
 * is stored or parsed at once, so a malformed value throws where it stands. Rules about
 * combinations wait until the loop has ended, which lets the options come in any order. Every
 * refusal is a UsageError, and the caller gets no half-filled result.
 */
#include "host/program/command_line.h"

#include <charconv>

#include "host/files/printable.h"
#include "platform/keyboard.h"

namespace kav {

namespace {

std::optional<int> parse_field(std::string_view text, int limit) {
    if (text.size() != 2) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + 2, value);
    // from_chars stops without an error at the first character that is no digit: "5x" gives 5, and
    // is refused because `end` falls short of the second character. `limit` itself is out of
    // range.
    if (error != std::errc{} || end != text.data() + 2 || value < 0 || value >= limit) return std::nullopt;
    return value;
}

// The options that take a value, and where each one goes.
std::string* value_slot(CommandLine& line, std::string_view option) {
    // An option listed here shares one branch of the parser, which refuses an empty value and
    // marks the option as needing --headless. --record belongs to the window, so it has a branch
    // of its own.
    if (option == "--script") return &line.script;
    if (option == "--shots") return &line.shots_dir;
    if (option == "--trace") return &line.trace_file;
    if (option == "--wav") return &line.wav_file;
    if (option == "--replay") return &line.replay_file;
    return nullptr;
}

// Recording in the window, replaying headless: which options go together.
void check_session_options(const CommandLine& line, bool script_given, bool start_or_locks_given) {
    // The parser refuses an empty name for --replay and --record, so an empty field here means
    // that the option was not given.
    const bool replay = !line.replay_file.empty();
    if (!line.record_file.empty() && line.headless) {
        throw UsageError("--record is for the window; a headless run is repeatable as it is");
    }
    if (replay && script_given) throw UsageError("--replay takes the place of --script");
    if (replay && start_or_locks_given) throw UsageError("a replay takes --start-time and --locks from the recording");
    if (!line.shot_points.empty() && !replay) throw UsageError("--shot-at needs --replay");
}

}  // namespace

std::optional<double> parse_time_of_day(std::string_view text) {
    // The length is tested first, which keeps the two index reads and the substr calls below in
    // range.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
    const auto h = parse_field(text.substr(0, 2), 24);
    const auto m = parse_field(text.substr(3, 2), 60);
    const auto s = parse_field(text.substr(6, 2), 60);
    if (!h || !m || !s) return std::nullopt;
    // "01:02:03" gives 3600 + 120 + 3 = 3723; the largest result is 86399, for "23:59:59".
    return *h * 3600.0 + *m * 60.0 + *s;
}

CommandLine parse_command_line(const std::vector<std::string_view>& args) {
    CommandLine line;
    bool script_given = false;
    bool headless_option_given = false;
    // The stored value cannot show that its option was given: "12:00:00" parses to 43200, which is
    // also the default. Hence the flag.
    bool start_or_locks_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view option = args[i];
        std::optional<std::string_view> inline_value;
        // Only the first "=" splits, so "--wav=a=b.wav" names the file "a=b.wav".
        if (const std::size_t eq = option.find('='); option.starts_with("--") && eq != std::string_view::npos) {
            inline_value = option.substr(eq + 1);
            option = option.substr(0, eq);
        }
        // Without an inline value this consumes the next argument and moves `i` past it, so a
        // branch calls it once and keeps the result. The next argument is taken whatever it looks
        // like: "--wav --trace" names a file "--trace".
        auto value = [&]() -> std::string_view {
            if (inline_value) return *inline_value;
            if (i + 1 >= args.size()) throw UsageError(std::string(option) + " needs a value");
            return args[++i];
        };
        if (option == "--help" || option == "-h") {
            line.action = CommandLine::Action::help;
        } else if (option == "--version") {
            line.action = CommandLine::Action::version;
        } else if (option == "--headless") {
            line.headless = true;
        } else if (std::string* slot = value_slot(line, option)) {
            *slot = std::string(value());
            // An empty name would silently mean no output, or the current folder.
            if (slot->empty()) throw UsageError(std::string(option) + " needs a name, not an empty one");
            if (option == "--script") script_given = true;
            headless_option_given = true;
        } else if (option == "--start-time") {
            const std::string_view text = value();
            const std::optional<double> time = parse_time_of_day(text);
            if (!time) throw UsageError("--start-time wants HH:MM:SS, not '" + printable_name(text) + "'");
            line.start_time_of_day = *time;
            headless_option_given = true;
            start_or_locks_given = true;
        } else if (option == "--locks") {
            const std::string_view text = value();
            const std::optional<LockState> locks = parse_locks(text);
            if (!locks) throw UsageError("--locks wants a list of caps, num, scroll, not '" + printable_name(text) + "'");
            line.locks = *locks;
            headless_option_given = true;
            start_or_locks_given = true;
        } else if (option == "--record") {
            line.record_file = std::string(value());
            if (line.record_file.empty()) throw UsageError("--record needs a name, not an empty one");
        } else if (option == "--shot-at") {
            const std::string_view text = value();
            const std::optional<ShotPoint> point = parse_shot_point(text);
            if (!point) throw UsageError("--shot-at wants key:N or time:SECONDS, not '" + printable_name(text) + "'");
            line.shot_points.push_back(*point);
            headless_option_given = true;
        } else {
            // The message takes args[i] because `option` may have lost its "=value" part.
            throw UsageError("unknown argument '" + printable_name(args[i]) + "'");
        }
    }
    // Help and version skip the checks on combinations, but an argument refused in the loop has
    // already thrown, even after --help.
    if (line.action != CommandLine::Action::play) return line;
    check_session_options(line, script_given, start_or_locks_given);
    if (line.headless && !script_given && line.replay_file.empty()) {
        throw UsageError("--headless needs --script FILE or --replay FILE");
    }
    // Tested last, so that --headless may follow the options that need it.
    if (!line.headless && headless_option_given) {
        throw UsageError("--script, --replay, --shot-at, --start-time, --shots, --trace, --wav and --locks need --headless");
    }
    return line;
}

std::string usage_text() {
    return "usage: kavorimentas [--help] [--version] [--record FILE]\n"
           "       kavorimentas --headless --script FILE [--start-time HH:MM:SS] [--shots DIR]\n"
           "                    [--trace FILE] [--wav FILE] [--locks caps,num,scroll]\n"
           "       kavorimentas --headless --replay FILE [--shot-at key:N|time:S]... [--shots DIR]\n"
           "                    [--trace FILE] [--wav FILE]\n";
}

}  // namespace kav
