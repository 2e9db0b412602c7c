#include "host/session/session_recorder.h"

#include <iostream>

#include "version.h"
#include "host/files/fd_writer.h"
#include "host/files/utf8_path.h"
#include "platform/errors.h"

namespace kav {

namespace {

using Kind = SessionEntry::Kind;

// Sets just the field that format_entry reads for this kind; the others keep their defaults.
SessionEntry number_entry(Kind kind, double number) {
    SessionEntry entry;
    entry.kind = kind;
    entry.number = number;
    return entry;
}

SessionEntry count_entry(Kind kind, long long count) {
    SessionEntry entry;
    entry.kind = kind;
    entry.count = count;
    return entry;
}

SessionEntry text_entry(Kind kind, std::string_view text) {
    SessionEntry entry;
    entry.kind = kind;
    entry.text = std::string(text);
    return entry;
}

}  // namespace

SessionRecorder::SessionRecorder(HostServices inner, std::ostream& out, std::string name)
    : inner_(inner), out_(&out), name_(std::move(name)) {
    start();
}

void SessionRecorder::start() {
    *out_ << recording_header << '\n';
    out_->flush();
    if (!*out_) throw FatalError(program_message("cannot write the recording " + name_ + write_failure_reason(*out_)));
    lines_ = 1;
    put(text_entry(Kind::program, program_version));
}

// One whole line, flushed at once: what is in the file is complete up to its last line end.
void SessionRecorder::put(const SessionEntry& entry) {
    if (failed_) return;
    *out_ << format_entry(entry) << '\n';
    out_->flush();
    if (*out_) {
        ++lines_;
        return;
    }
    // The game goes on; the player learns now, and from the exit status, that the recording stopped.
    failed_ = true;
    std::cerr << program_message("cannot write the recording " + name_ + write_failure_reason(*out_) +
                                 "; it holds its first " +
                                 std::to_string(lines_) + " lines")
              << std::endl;
}

void SessionRecorder::put_polls() {
    if (quiet_polls_ == 0) return;
    put(count_entry(Kind::poll, quiet_polls_));
    quiet_polls_ = 0;
}

// Pending polls go first: three quiet polls and then a clock reading give "poll 3" before the
// "now" line.
void SessionRecorder::note(const SessionEntry& entry) {
    put_polls();
    put(entry);
}

// A delivery inside a poll comes after that poll's entry, which counts the quiet polls before it.
void SessionRecorder::note_delivery(const SessionEntry& entry) {
    // After four quiet polls, a fifth that delivers two keys gives "poll 5" and two key lines;
    // poll_written_ keeps the second key from adding another poll line.
    if (in_poll_ && !poll_written_) {
        put(count_entry(Kind::poll, quiet_polls_ + 1));
        quiet_polls_ = 0;
        poll_written_ = true;
    } else if (!in_poll_) {
        put_polls();
    }
    put(entry);
}

// Recorded before it is passed on, so that whatever the game does in response is written after the
// key.
void SessionRecorder::Deliveries::key_pressed(const KeyEvent& key) {
    SessionEntry entry;
    entry.kind = Kind::key;
    entry.key = key;
    recorder.note_delivery(entry);
    if (recorder.input_ != nullptr) recorder.input_->key_pressed(key);
}

void SessionRecorder::Deliveries::pointer_pressed(int x, int y) {
    SessionEntry entry;
    entry.kind = Kind::click;
    entry.x = x;
    entry.y = y;
    recorder.note_delivery(entry);
    if (recorder.input_ != nullptr) recorder.input_->pointer_pressed(x, y);
}

void SessionRecorder::Deliveries::close_requested() {
    SessionEntry entry;
    entry.kind = Kind::close;
    recorder.note_delivery(entry);
    if (recorder.input_ != nullptr) recorder.input_->close_requested();
}

// The stem drops the ".png", leaving the name in the form a shot entry holds.
void SessionRecorder::screenshot_taken(const std::filesystem::path& file) {
    note_delivery(text_entry(Kind::shot, utf8_name(file.stem())));
}

void SessionRecorder::attach_input(HostInput& input) {
    input_ = &input;
    inner_.keyboard.attach_input(deliveries_);
}

void SessionRecorder::detach_input(HostInput&) {
    input_ = nullptr;
    inner_.keyboard.detach_input(deliveries_);
}

double SessionRecorder::now() {
    const double value = inner_.clock.now();
    note(number_entry(Kind::now, value));
    return value;
}

double SessionRecorder::start_time_of_day() {
    const double value = inner_.clock.start_time_of_day();
    note(number_entry(Kind::start, value));
    return value;
}

void SessionRecorder::poll() {
    struct InPoll {
        bool& flag;
        ~InPoll() { flag = false; }
    } in_poll{in_poll_};
    in_poll_ = true;
    poll_written_ = false;
    inner_.keyboard.poll();
    if (!poll_written_) ++quiet_polls_;
}

void SessionRecorder::wait_until(double deadline) {
    note(number_entry(Kind::wait, deadline));
    inner_.clock.wait_until(deadline);
}

// Written as the wait it is for the game: a replay meets it there. The host inside may sleep
// past the deadline until a key comes, as it does without a recording; the clock reading
// after it says how long it slept.
void SessionRecorder::wait_for_input(double deadline) {
    note(number_entry(Kind::wait, deadline));
    inner_.clock.wait_for_input(deadline);
}

double SessionRecorder::frame_period() {
    const double value = inner_.clock.frame_period();
    note(number_entry(Kind::frame, value));
    return value;
}

LockState SessionRecorder::locks() {
    SessionEntry entry;
    entry.kind = Kind::locks;
    entry.locks = inner_.keyboard.locks();
    note(entry);
    return entry.locks;
}

void SessionRecorder::set_locks(LockState locks) { inner_.keyboard.set_locks(locks); }
void SessionRecorder::console_output(std::string_view utf8) { inner_.log.console_output(utf8); }

void SessionRecorder::trace(std::string_view event) {
    note(text_entry(Kind::trace, event));
    inner_.log.trace(event);
}

// The last call to make on a recorder, because the reader refuses any entry after the end. The
// status must be 0 to 255 to read back. A failed recording, even one that fails on this very line,
// turns the result into 1.
int SessionRecorder::finish(int status) {
    note(count_entry(Kind::end, status));
    return failed_ ? 1 : status;
}

}  // namespace kav
