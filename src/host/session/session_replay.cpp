#include "host/session/session_replay.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>

#include "version.h"
#include "host/output_files.h"
#include "platform/errors.h"

namespace kav {

namespace {

using Kind = SessionEntry::Kind;

constexpr std::size_t no_entry = std::numeric_limits<std::size_t>::max();

// A line as it can be shown in a message: printable ASCII as it is, at most 80 characters.
std::string shown(std::string_view line) {
    std::string text;
    for (const char c : line.substr(0, 80)) text += c >= 0x20 && c < 0x7F ? c : '?';
    if (line.size() > 80) text += "...";
    return text;
}

[[noreturn]] void bad_recording(const std::string& name, long long line, const std::string& why) {
    throw FatalError(program_message("recording " + name + " line " + std::to_string(line) + ": " + why));
}

void check_header(std::string_view first, const std::string& name) {
    if (first == recording_header) return;
    if (first.starts_with("kavorimentas recording ")) {
        throw FatalError(program_message(name + " is a recording in a format this program cannot replay: " +
                                         shown(first)));
    }
    throw FatalError(program_message(name + " is not a recording of kavorimentas (line 1: " + shown(first) + ")"));
}

bool same_number(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

Recording parse_recording(std::istream& in, std::string name) {
    Recording recording;
    recording.name = std::move(name);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::size_t pos = 0;
    long long line_number = 0;
    bool ended = false;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        // A file cut inside a line (a killed program) is good up to its last whole line.
        if (end == std::string::npos) {
            recording.cut_mid_line = true;
            break;
        }
        const std::string_view line(text.data() + pos, end - pos);
        pos = end + 1;
        ++line_number;
        if (line_number == 1) {
            check_header(line, recording.name);
            continue;
        }
        std::optional<SessionEntry> entry = parse_entry(line);
        if (!entry) bad_recording(recording.name, line_number, "not an entry: " + shown(line));
        if (ended) bad_recording(recording.name, line_number, "an entry after the end: " + shown(line));
        if (entry->kind == Kind::program) {
            recording.program = entry->text;
            continue;
        }
        ended = entry->kind == Kind::end;
        recording.entries.push_back(std::move(*entry));
        recording.lines.push_back(line_number);
    }
    if (line_number == 0) check_header(text.substr(0, text.find('\n')), recording.name);
    recording.last_line = line_number;
    return recording;
}

Recording read_recording(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw FatalError(program_message("cannot read the recording " + file.string()));
    return parse_recording(in, file.string());
}

SessionReplay::SessionReplay(Recording recording, DrivenHost& outputs, ReplayOptions options)
    : recording_(std::move(recording)), outputs_(outputs), options_(std::move(options)), last_input_(no_entry) {
    for (std::size_t i = 0; i < recording_.entries.size(); ++i) {
        const Kind kind = recording_.entries[i].kind;
        if (kind == Kind::key || kind == Kind::click || kind == Kind::close) last_input_ = i;
    }
    points_taken_.assign(options_.shot_points.size(), false);
    if (!recording_.program.empty() && recording_.program != program_version) {
        std::cerr << "kavorimentas: " << recording_.name << " was made by version " << recording_.program
                  << ", this is " << program_version << "; the replay may part from it" << std::endl;
    }
}

std::string SessionReplay::position() const {
    const std::size_t count = recording_.entries.size();
    if (next_ < count) return "line " + std::to_string(recording_.lines[next_]);
    return "line " + std::to_string(recording_.last_line + 1);
}

// Called inside one of the game's calls, while its screen still exists: the final shot shows
// where the two parted.
void SessionReplay::went_apart(const std::string& what) {
    failed_ = true;
    if (!final_taken_) {
        final_taken_ = true;
        try {
            take_shot("final");
        } catch (const FatalError&) {
            // The message about parting is the one that matters.
        }
    }
    throw FatalError(program_message("the replay parted from " + recording_.name + " at " + what));
}

// The entry the game's call must meet; anything else is where the game and the recording part.
const SessionEntry& SessionReplay::expect(Kind kind, const std::string& asked) {
    const std::vector<SessionEntry>& entries = recording_.entries;
    if (polls_left_ > 0) {
        went_apart("line " + std::to_string(recording_.lines[next_ - 1]) + ": the game " + asked + " after " +
                   std::to_string(polls_in_entry_ - polls_left_) + " of the " + std::to_string(polls_in_entry_) +
                   " polls for input there");
    }
    if (next_ >= entries.size()) {
        went_apart(position() + ": the recording ends there" +
                   (recording_.cut_mid_line ? std::string(" (cut off inside that line)") : std::string()) +
                   ", but the game " + asked);
    }
    const SessionEntry& entry = entries[next_];
    if (entry.kind != kind) {
        went_apart(position() + ": the game " + asked + ", but the recording has '" + format_entry(entry) + "'");
    }
    ++next_;
    return entry;
}

void SessionReplay::take_shot(const std::string& name) {
    const std::filesystem::path dir = options_.shots_dir.empty() ? std::filesystem::path(".") : options_.shots_dir;
    const std::filesystem::path file = dir / (name + ".png");
    if (!options_.recording_file.empty() && same_file(file, options_.recording_file)) {
        failed_ = true;
        throw FatalError(program_message("the shot " + file.string() + " would overwrite the recording"));
    }
    try {
        outputs_.take_shot(name);
    } catch (const FatalError&) {
        failed_ = true;  // the run ends with this error; the recording is not to blame
        throw;
    }
}

void SessionReplay::advance_clock(double time) {
    if (!(time > clock_)) return;
    clock_ = time;
    outputs_.advance_clock(time);
}

// The keys, close requests and the player's shots that came inside the call just met.
void SessionReplay::deliver_following() {
    const std::vector<SessionEntry>& entries = recording_.entries;
    while (next_ < entries.size() && is_delivery(entries[next_].kind)) {
        const std::size_t index = next_++;
        const SessionEntry& entry = entries[index];
        if (index == last_input_) {
            take_shot("final");
            final_taken_ = true;
        }
        if (entry.kind == Kind::shot) {
            take_shot(entry.text);
            continue;
        }
        if (entry.kind == Kind::close) {
            if (input_ != nullptr) input_->close_requested();
            continue;
        }
        if (entry.kind == Kind::click) {
            if (input_ != nullptr) input_->pointer_pressed(entry.x, entry.y);
            continue;
        }
        ++keys_delivered_;
        for (std::size_t i = 0; i < options_.shot_points.size(); ++i) {
            const ShotPoint& point = options_.shot_points[i];
            if (point.kind == ShotPoint::Kind::key && point.key == keys_delivered_ && !points_taken_[i]) {
                points_taken_[i] = true;
                take_shot(point.name);
            }
        }
        if (input_ != nullptr) input_->key_pressed(entry.key);
    }
}

void SessionReplay::attach(HostInput& input, const Display& display) {
    input_ = &input;
    outputs_.attach(input, display);
}

double SessionReplay::now() {
    if (failed_) return clock_;
    const double time = expect(Kind::now, "read the clock").number;
    advance_clock(time);
    for (std::size_t i = 0; i < options_.shot_points.size(); ++i) {
        const ShotPoint& point = options_.shot_points[i];
        if (point.kind == ShotPoint::Kind::time && time >= point.time && !points_taken_[i]) {
            points_taken_[i] = true;
            take_shot(point.name);
        }
    }
    return time;
}

double SessionReplay::start_time_of_day() {
    if (failed_) return 0;
    return expect(Kind::start, "asked for the time of day").number;
}

void SessionReplay::poll() {
    if (failed_) return;
    if (polls_left_ == 0) {
        polls_left_ = polls_in_entry_ = expect(Kind::poll, "looked for input").count;
    }
    if (--polls_left_ == 0) deliver_following();
}

void SessionReplay::wait_until(double deadline) {
    if (failed_) return;
    const std::string asked = "waited until " + exact_number(deadline);
    const SessionEntry& entry = expect(Kind::wait, asked);
    if (!same_number(entry.number, deadline)) {
        went_apart("line " + std::to_string(recording_.lines[next_ - 1]) + ": the game " + asked +
                   ", but the recording has '" + format_entry(entry) + "'");
    }
    // Time passes while the game waits: what it does next happens at its next clock reading.
    for (std::size_t i = next_; i < recording_.entries.size(); ++i) {
        const SessionEntry& later = recording_.entries[i];
        if (later.kind == Kind::wait) break;
        if (later.kind == Kind::now) {
            advance_clock(later.number);
            break;
        }
    }
    deliver_following();
}

void SessionReplay::screen_changed() { outputs_.screen_changed(); }

double SessionReplay::frame_period() {
    if (failed_) return frame_;
    frame_ = expect(Kind::frame, "asked for the frame period").number;
    return frame_;
}

void SessionReplay::speaker_tone(int hz, double start, double end) { outputs_.speaker_tone(hz, start, end); }
void SessionReplay::speaker_silence(double at) { outputs_.speaker_silence(at); }

LockState SessionReplay::locks() {
    if (failed_) return {};
    return expect(Kind::locks, "asked for the lock states").locks;
}

void SessionReplay::set_locks(LockState locks) { outputs_.set_locks(locks); }
void SessionReplay::console_output(std::string_view utf8) { outputs_.console_output(utf8); }

// The event goes into the trace before it is checked, so that the trace shows where they parted.
void SessionReplay::trace(std::string_view event) {
    outputs_.trace(event);
    if (failed_) return;
    const std::string asked = "traced '" + std::string(event) + "'";
    const SessionEntry& entry = expect(Kind::trace, asked);
    if (entry.text != event) {
        went_apart("line " + std::to_string(recording_.lines[next_ - 1]) + ": the game " + asked +
                   ", but the recording has '" + format_entry(entry) + "'");
    }
}

int SessionReplay::finish(int status) {
    int result = failed_ ? 1 : status;
    try {
        if (!failed_) {
            const std::string asked = "ended with status " + std::to_string(status);
            const SessionEntry& entry = expect(Kind::end, asked);
            if (entry.count != status) {
                went_apart("line " + std::to_string(recording_.lines[next_ - 1]) + ": the game " + asked +
                           ", but the recording has '" + format_entry(entry) + "'");
            }
        }
    } catch (const FatalError& error) {
        std::cerr << error.what() << std::endl;
        result = 1;
    }
    // A shot asked for but never taken is a missing output, not a success.
    for (std::size_t i = 0; i < options_.shot_points.size() && !failed_; ++i) {
        if (points_taken_[i]) continue;
        std::cerr << "kavorimentas: no shot " << options_.shot_points[i].name << ".png: the replay never came there"
                  << std::endl;
        result = 1;
    }
    return result;
}

}  // namespace kav
