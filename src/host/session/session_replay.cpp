#include "host/session/session_replay.h"

#include <cmath>
#include <exception>
#include <iostream>

#include "version.h"
#include "host/files/printable.h"
#include "platform/errors.h"

namespace kav {

namespace {

using Kind = SessionEntry::Kind;

bool same_number(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

SessionReplay::SessionReplay(RecordingSummary summary, RecordingBytes bytes, DrivenHost& outputs,
                             ReplayOptions options)
    : summary_(std::move(summary)),
      bytes_(std::move(bytes)),
      reader_(bytes_, summary_.name),
      outputs_(outputs),
      output_services_(outputs.services()),
      options_(std::move(options)) {
    points_taken_.assign(options_.shot_points.size(), false);
    if (!summary_.program.empty() && summary_.program != program_version) {
        std::cerr << program_message(summary_.name + " was made by version " + printable(summary_.program) +
                                     ", this is " + std::string(program_version) + "; the replay may part from it")
                  << std::endl;
    }
}

// The next entry the game's calls must meet (the program's version lines are no such entry),
// or null where the recording ends.
const RecordedEntry* SessionReplay::peek() {
    while (!ahead_read_) {
        try {
            ahead_ = reader_.next();
        } catch (const FatalError& error) {
            // Only a recording changed or unreadable since it was checked; in the teardown
            // that is a parting like any other.
            if (!tearing_down()) throw;
            failed_ = true;
            if (!parting_) parting_ = error.what();
            ahead_.reset();
        }
        ahead_read_ = !ahead_ || ahead_->entry.kind != Kind::program;
    }
    return ahead_ ? &*ahead_ : nullptr;
}

// The recording as it can be shown in a message.
std::string SessionReplay::recorded(const RecordedEntry& entry) const {
    // Appended rather than "'" + text: GCC 12 warns of a memcpy overlap in that (a false alarm).
    std::string shown = "'";
    shown += printable(format_entry(entry.entry));
    shown += "'";
    return shown;
}

std::string SessionReplay::position() {
    if (const RecordedEntry* next = peek()) return "line " + std::to_string(next->line);
    return "line " + std::to_string(reader_.last_line() + 1);
}

// After the game's end the platform's teardown runs, in destructors, where nothing may throw.
bool SessionReplay::tearing_down() const {
    return ended_ || detaching_ || gone_ || std::uncaught_exceptions() > 0;
}

// Where the game and the recording part. The final shot shows the screen at that moment, while
// it still exists. During the game the replay stops here; in the teardown the parting is kept
// for finish().
void SessionReplay::part(const std::string& what) {
    failed_ = true;
    if (!final_taken_ && !gone_) {
        final_taken_ = true;
        try {
            outputs_.take_shot("final");
        } catch (const FatalError&) {
            // The message about parting is the one that matters.
        }
    }
    const std::string message = program_message("the replay parted from " + summary_.name + " at " + what);
    if (!tearing_down()) throw FatalError(message);
    if (!parting_) parting_ = message;
}

// The entry the game's call must meet; anything else is where the game and the recording part
// (null then, in the teardown).
const SessionEntry* SessionReplay::expect(Kind kind, const std::string& asked) {
    if (polls_left_ > 0) {
        part("line " + std::to_string(current_line_) + ": the game " + asked + " after " +
             std::to_string(polls_in_entry_ - polls_left_) + " of the " + std::to_string(polls_in_entry_) +
             " polls for input there");
        return nullptr;
    }
    const RecordedEntry* next = peek();
    if (next == nullptr) {
        part(position() + ": the recording ends there" +
             (reader_.cut_mid_line() ? std::string(" (cut off inside that line)") : std::string()) + ", but the game " +
             asked);
        return nullptr;
    }
    if (next->entry.kind != kind) {
        part(position() + ": the game " + asked + ", but the recording has " + recorded(*next));
        return nullptr;
    }
    current_line_ = next->line;
    ahead_read_ = false;
    return &ahead_->entry;
}

void SessionReplay::take_shot(const std::string& name) {
    if (gone_) return;
    try {
        outputs_.take_shot(name);
    } catch (const FatalError& error) {
        failed_ = true;  // the run ends with this error; the recording is not to blame
        if (!tearing_down()) throw;
        if (!parting_) parting_ = error.what();
    }
}

void SessionReplay::advance_clock(double time) {
    // The readings are checked as the recording is read; this holds for a look ahead as well.
    if (!(time > clock_) || !(time <= latest_recorded_time)) return;
    clock_ = time;
    outputs_.advance_clock(time);
}

// The keys, close requests and the player's shots that came inside the call just met.
void SessionReplay::deliver_following() {
    for (const RecordedEntry* next = peek(); next != nullptr && is_delivery(next->entry.kind); next = peek()) {
        const SessionEntry entry = next->entry;
        current_line_ = next->line;
        ahead_read_ = false;
        if (current_line_ == summary_.last_input_line && !final_taken_) {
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

HostServices SessionReplay::services() {
    return {*this, output_services_.screen, output_services_.speaker, *this, *this};
}

void SessionReplay::attach_input(HostInput& input) {
    input_ = &input;
    output_services_.keyboard.attach_input(input);
}

// The platform lets go, its screen still there for this call: when what is left of the
// recording is more than its end, the replay will part from it, and the final shot is taken now.
void SessionReplay::detach_input(HostInput& input) {
    detaching_ = true;
    if (!failed_ && !final_taken_) {
        const RecordedEntry* next = peek();
        // After an error the game's exit is traced once the platform is gone.
        const bool exit_to_come = next != nullptr && next->entry.kind == Kind::trace &&
                                  next->entry.text.starts_with("exit ");
        if (polls_left_ > 0 || next == nullptr || (next->entry.kind != Kind::end && !exit_to_come)) {
            final_taken_ = true;
            try {
                outputs_.take_shot("final");
            } catch (const FatalError&) {
                // The parting finish() tells is the message that matters.
            }
        }
    }
    gone_ = true;
    input_ = nullptr;
    output_services_.keyboard.detach_input(input);
}

double SessionReplay::now() {
    if (failed_) return clock_;
    const SessionEntry* entry = expect(Kind::now, "read the clock");
    if (entry == nullptr) return clock_;
    const double time = entry->number;
    advance_clock(time);
    for (std::size_t i = 0; i < options_.shot_points.size() && !gone_; ++i) {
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
    const SessionEntry* entry = expect(Kind::start, "asked for the time of day");
    return entry == nullptr ? 0 : entry->number;
}

void SessionReplay::poll() {
    if (failed_) return;
    if (polls_left_ == 0) {
        const SessionEntry* entry = expect(Kind::poll, "looked for input");
        if (entry == nullptr) return;
        polls_left_ = polls_in_entry_ = entry->count;
    }
    if (--polls_left_ == 0) deliver_following();
}

// Time passes while the game waits: what it does next happens at its next clock reading, found
// by reading ahead (with a reader of its own, so that memory stays bounded).
void SessionReplay::clock_after_wait() {
    const RecordedEntry* next = peek();
    if (next == nullptr || next->entry.kind == Kind::wait) return;
    if (next->entry.kind == Kind::now) {
        advance_clock(next->entry.number);
        return;
    }
    RecordingReader ahead(bytes_, summary_.name, reader_.offset(), reader_.last_line());
    while (const std::optional<RecordedEntry> later = ahead.next()) {
        if (later->entry.kind == Kind::wait) return;
        if (later->entry.kind == Kind::now) {
            advance_clock(later->entry.number);
            return;
        }
    }
}

void SessionReplay::wait_until(double deadline) {
    if (failed_) return;
    const std::string asked = "waited until " + exact_number(deadline);
    const SessionEntry* entry = expect(Kind::wait, asked);
    if (entry == nullptr) return;
    if (!same_number(entry->number, deadline)) {
        part("line " + std::to_string(current_line_) + ": the game " + asked + ", but the recording has '" +
             printable(format_entry(*entry)) + "'");
        return;
    }
    clock_after_wait();
    deliver_following();
}

double SessionReplay::frame_period() {
    if (failed_) return frame_;
    const SessionEntry* entry = expect(Kind::frame, "asked for the frame period");
    if (entry != nullptr) frame_ = entry->number;
    return frame_;
}

LockState SessionReplay::locks() {
    if (failed_) return {};
    const SessionEntry* entry = expect(Kind::locks, "asked for the lock states");
    return entry == nullptr ? LockState{} : entry->locks;
}

void SessionReplay::set_locks(LockState locks) { output_services_.keyboard.set_locks(locks); }
void SessionReplay::console_output(std::string_view utf8) { output_services_.log.console_output(utf8); }

// The event goes into the trace before it is checked, so that the trace shows where they parted.
void SessionReplay::trace(std::string_view event) {
    output_services_.log.trace(event);
    if (failed_) return;
    const std::string asked = "traced '" + printable(event) + "'";
    const SessionEntry* entry = expect(Kind::trace, asked);
    if (entry == nullptr) return;
    if (entry->text != event) {
        part("line " + std::to_string(current_line_) + ": the game " + asked + ", but the recording has '" +
             printable(format_entry(*entry)) + "'");
        return;
    }
    // The game's last step: what follows is its teardown.
    if (event.starts_with("exit ")) ended_ = true;
}

int SessionReplay::finish(int status, bool failure_reported) {
    gone_ = true;
    int result = failed_ ? 1 : status;
    try {
        if (!failed_) {
            const std::string asked = "ended with status " + std::to_string(status);
            const SessionEntry* entry = expect(Kind::end, asked);
            if (entry != nullptr && entry->count != status) {
                part("line " + std::to_string(current_line_) + ": the game " + asked + ", but the recording has '" +
                     format_entry(*entry) + "'");
            }
        }
    } catch (const FatalError& error) {
        // The recording changed under the replay, or could not be read any more.
        if (!parting_) parting_ = error.what();
        failed_ = true;
    }
    if (parting_) {
        // An end that has been told already explains why the teardown went another way.
        if (!failure_reported) messages_.push_back(*parting_);
        result = 1;
    }
    // A shot asked for but never taken is a missing output, not a success.
    for (std::size_t i = 0; i < options_.shot_points.size() && !failed_; ++i) {
        if (points_taken_[i]) continue;
        messages_.push_back(program_message("no shot " + options_.shot_points[i].name +
                                            ".png: the replay never came there"));
        result = 1;
    }
    return result;
}

}  // namespace kav
