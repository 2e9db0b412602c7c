#include "host/session/recording_reader.h"

#include <cmath>

#include "host/files/fd_reader.h"
#include "host/files/printable.h"
#include "platform/errors.h"

namespace kav {

namespace {

using Kind = SessionEntry::Kind;

// A view of text kept alive by the function that made it.
class TextReader final : public std::streambuf {
public:
    TextReader(std::shared_ptr<const std::string> text, std::uint64_t offset) : text_(std::move(text)) {
        char* begin = const_cast<char*>(text_->data());
        const std::size_t start = offset < text_->size() ? static_cast<std::size_t>(offset) : text_->size();
        setg(begin, begin + start, begin + text_->size());
    }

private:
    std::shared_ptr<const std::string> text_;
};

[[noreturn]] void bad_recording(const std::string& name, long long line, const std::string& why) {
    throw FatalError(program_message("recording " + name + " line " + std::to_string(line) + ": " + why));
}

void check_header(std::string_view first, const std::string& name) {
    if (first == recording_header) return;
    if (first.starts_with("kavorimentas recording ")) {
        throw FatalError(program_message(name + " is a recording in a format this program cannot replay: " +
                                         printable(first)));
    }
    throw FatalError(program_message(name + " is not a recording of kavorimentas (line 1: " + printable(first) + ")"));
}

}  // namespace

RecordingBytes recording_in_memory(std::string text) {
    auto shared = std::make_shared<const std::string>(std::move(text));
    return [shared](std::uint64_t offset) -> std::unique_ptr<std::streambuf> {
        return std::make_unique<TextReader>(shared, offset);
    };
}

RecordingBytes recording_in_file(int fd, std::string name) {
    return [fd, what = "the recording " + name](std::uint64_t offset) -> std::unique_ptr<std::streambuf> {
        // Small reads: a replay's look ahead is a few lines at a time.
        return std::make_unique<FdReader>(fd, what, offset, 8192);
    };
}

RecordingReader::RecordingReader(const RecordingBytes& bytes, std::string name, std::uint64_t offset, long long line)
    : in_(bytes(offset)), name_(std::move(name)), offset_(offset), line_(line), checks_clock_(offset == 0) {
    if (offset != 0) return;
    const std::optional<std::string> first = read_line();
    // An empty file, or one cut inside its first line, is checked as the text it has.
    check_header(first ? *first : std::string(), name_);
}

// A line without its line end; nullopt at the end of the file, or where the file ends inside a
// line. Only the first bytes of an overlong line are kept: it cannot be an entry.
std::optional<std::string> RecordingReader::read_line() {
    std::string line;
    std::uint64_t length = 0;
    for (;;) {
        const std::streambuf::int_type c = in_->sbumpc();
        if (std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof())) {
            if (length > 0) cut_mid_line_ = true;
            offset_ += length;
            return line_ == 0 && length > 0 ? std::optional<std::string>(line) : std::nullopt;
        }
        ++length;
        const char ch = std::streambuf::traits_type::to_char_type(c);
        if (ch == '\n') break;
        if (line.size() <= longest_recording_line) line += ch;
    }
    offset_ += length;
    ++line_;
    return line;
}

// The clock may stand still or move on, never back; it moves no further than the deadline the
// game waited for (a real wait ends a little late) and a stall beyond that.
void RecordingReader::check(const SessionEntry& entry, std::string_view line) {
    const double value = entry.number;
    switch (entry.kind) {
        case Kind::start:
            if (!(value >= 0 && value <= 86400)) bad_recording(name_, line_, "not a time of day: " + printable(line));
            break;
        case Kind::frame:
            if (!(value >= 0 && value <= 1)) bad_recording(name_, line_, "not a frame period: " + printable(line));
            break;
        case Kind::wait:
            if (!std::isfinite(value)) bad_recording(name_, line_, "not a deadline: " + printable(line));
            if (value > allowed_) allowed_ = value;
            break;
        case Kind::now:
            if (!(value >= 0 && value <= latest_recorded_time)) {
                bad_recording(name_, line_, "a clock reading out of range: " + printable(line));
            }
            if (value < clock_) bad_recording(name_, line_, "the clock runs backwards: " + printable(line));
            if (value > allowed_ + longest_recorded_stall) {
                bad_recording(name_, line_, "the clock jumps ahead further than the recording waited: " +
                                                printable(line));
            }
            clock_ = allowed_ = value;
            break;
        default: break;
    }
}

std::optional<RecordedEntry> RecordingReader::next() {
    const std::optional<std::string> line = read_line();
    if (!line) return std::nullopt;
    std::optional<SessionEntry> entry =
        line->size() > longest_recording_line ? std::nullopt : parse_entry(*line);
    if (!entry) bad_recording(name_, line_, "not an entry: " + printable(*line));
    if (ended_) bad_recording(name_, line_, "an entry after the end: " + printable(*line));
    if (checks_clock_) check(*entry, *line);
    ended_ = entry->kind == Kind::end;
    return RecordedEntry{std::move(*entry), line_};
}

RecordingSummary read_recording(const RecordingBytes& bytes, std::string name,
                                const std::function<void(const std::string&)>& on_shot) {
    RecordingSummary summary;
    summary.name = name;
    RecordingReader reader(bytes, std::move(name));
    while (std::optional<RecordedEntry> recorded = reader.next()) {
        const SessionEntry& entry = recorded->entry;
        if (entry.kind == Kind::program) summary.program = entry.text;
        if (entry.kind == Kind::key || entry.kind == Kind::click || entry.kind == Kind::close) summary.last_input_line = recorded->line;
        if (entry.kind == Kind::shot && on_shot) on_shot(entry.text);
    }
    summary.last_line = reader.last_line();
    summary.cut_mid_line = reader.cut_mid_line();
    return summary;
}

}  // namespace kav
