/*
 * Turns one SessionEntry into a line of text and back. format_entry writes the kind's name, then
 * its value after a space; parse_entry splits at the first space, looks the name up in the same
 * table and reads the rest by the rules of that kind. Keys have their own pair, format_key and
 * parse_key, whose word order must agree. Nothing here keeps state or throws: a malformed line
 * comes back as nullopt, which RecordingReader::next turns into a FatalError naming the line.
 */
#include "host/session/session_entry.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "host/files/shot_name.h"
#include "platform/keyboard.h"

namespace kav {

namespace {

using Kind = SessionEntry::Kind;

// Clicks are screen pixels; anything far beyond every screen is no recording's.
constexpr long long largest_click = 9999;

struct KindName {
    Kind kind;
    std::string_view name;
};

// A kind without a row here would be written as "?", and no line could be read back as it. A new
// kind also needs its case in both format_entry and parse_entry.
constexpr KindName kind_names[] = {
    {Kind::program, "program"}, {Kind::start, "start"}, {Kind::now, "now"},   {Kind::frame, "frame"},
    {Kind::locks, "locks"},     {Kind::poll, "poll"},   {Kind::wait, "wait"}, {Kind::key, "key"},
    {Kind::click, "click"}, {Kind::close, "close"},     {Kind::shot, "shot"},   {Kind::trace, "trace"}, {Kind::end, "end"},
};

std::string_view name_of(Kind kind) {
    for (const KindName& k : kind_names) {
        if (k.kind == kind) return k.name;
    }
    return "?";
}

// The whole text must be the number: "1.5x" stops from_chars early and is refused. "inf" and "nan"
// do parse, so ranges are left to RecordingReader::check.
std::optional<double> read_number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// No sign but a minus is taken, and a value too large for long long is refused rather than
// clipped. Callers check their own ranges.
std::optional<long long> read_count(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The words are views into the caller's text, valid as long as it is. Two spaces in a row give an
// empty word, which read_count refuses: "30  97" becomes "30", "" and "97".
std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        words.push_back(text.substr(0, space));
        if (space == std::string_view::npos) break;
        text.remove_prefix(space + 1);
    }
    return words;
}

// The scan and character codes are written as decimal numbers, so a key with scan 30, character 97
// and shift held gives "30 97 shift".
std::string format_key(const KeyEvent& key) {
    std::string text = std::to_string(key.scan) + " " + std::to_string(key.character);
    if (key.keypad) text += " keypad";
    if (key.shift) text += " shift";
    if (key.ctrl) text += " ctrl";
    if (key.alt) text += " alt";
    // The lock states the window read with the key, when it read them: "locks=" for all off.
    if (key.locks) text += " locks=" + lock_list(lock_flags(*key.locks));
    return text;
}

std::optional<KeyEvent> parse_key(std::string_view text) {
    const std::vector<std::string_view> words = words_of(text);
    if (words.size() < 2) return std::nullopt;
    const std::optional<long long> scan = read_count(words[0]);
    const std::optional<long long> character = read_count(words[1]);
    // Checked before the casts below, which would wrap 256 to 0.
    if (!scan || !character || *scan < 0 || *scan > 255 || *character < 0 || *character > 255) return std::nullopt;
    KeyEvent key;
    key.scan = static_cast<std::uint8_t>(*scan);
    key.character = static_cast<std::uint8_t>(*character);
    // The modifiers in the order format_key writes them, each at most once.
    std::size_t next = 2;
    // One pass in a fixed order, moving on only at a match. In "30 97 ctrl shift", ctrl matches
    // after shift was already passed over, so "shift" is left behind and the count check at the
    // end refuses the key.
    for (const auto& [name, flag] : {std::pair<std::string_view, bool*>{"keypad", &key.keypad},
                                     {"shift", &key.shift}, {"ctrl", &key.ctrl}, {"alt", &key.alt}}) {
        if (next < words.size() && words[next] == name) {
            *flag = true;
            ++next;
        }
    }
    constexpr std::string_view locks_word = "locks=";
    if (next < words.size() && words[next].starts_with(locks_word)) {
        key.locks = parse_locks(words[next].substr(locks_word.size()));
        // An empty key.locks means the window read no lock states, so a malformed list must not
        // pass for that.
        if (!key.locks) return std::nullopt;
        ++next;
    }
    if (next != words.size()) return std::nullopt;
    return key;
}

}  // namespace

// Shots belong here too: the recorder writes them through note_delivery, as it does keys, clicks
// and close requests.
bool is_delivery(Kind kind) {
    return kind == Kind::key || kind == Kind::click || kind == Kind::close || kind == Kind::shot;
}

// The form may be fixed or scientific, whichever is shorter: 0.5 gives "0.5", 1e9 gives "1e+09".
// read_number takes both.
std::string exact_number(double value) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc{} ? std::string(text, end) : std::string("nan");
}

// Text is written as it stands, so it must hold no line end, or the reader would see two lines.
std::string format_entry(const SessionEntry& entry) {
    std::string line(name_of(entry.kind));
    switch (entry.kind) {
        case Kind::start:
        case Kind::now:
        case Kind::frame:
        case Kind::wait: return line + " " + exact_number(entry.number);
        case Kind::poll:
        case Kind::end: return line + " " + std::to_string(entry.count);
        case Kind::locks: {
            const std::string list = lock_list(lock_flags(entry.locks));
            // With no locks to list, the space is left out as well, because parse_entry refuses
            // "locks" followed by a bare space.
            return list.empty() ? line : line + " " + list;
        }
        case Kind::key: return line + " " + format_key(entry.key);
        case Kind::click: return line + " " + std::to_string(entry.x) + " " + std::to_string(entry.y);
        case Kind::close: return line;
        case Kind::program:
        case Kind::shot:
        case Kind::trace: return line + " " + entry.text;
    }
    return line;
}

// For "click 120 45" the name is "click" and the rest "120 45", giving x 120 and y 45.
std::optional<SessionEntry> parse_entry(std::string_view line) {
    const std::size_t space = line.find(' ');
    const std::string_view name = line.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    // Tells "close" from "close " with a trailing space: the rest is empty in both, but only the
    // first is an entry.
    const bool has_rest = space != std::string_view::npos;
    SessionEntry entry;
    const KindName* found = nullptr;
    for (const KindName& k : kind_names) {
        if (k.name == name) found = &k;
    }
    if (found == nullptr) return std::nullopt;
    entry.kind = found->kind;
    switch (entry.kind) {
        case Kind::start:
        case Kind::now:
        case Kind::frame:
        case Kind::wait: {
            const std::optional<double> number = read_number(rest);
            if (!has_rest || !number) return std::nullopt;
            entry.number = *number;
            return entry;
        }
        case Kind::poll:
        case Kind::end: {
            const std::optional<long long> count = read_count(rest);
            if (!has_rest || !count) return std::nullopt;
            // A run of polls has at least one; an exit status is a byte.
            const bool fits = entry.kind == Kind::poll ? *count >= 1 : *count >= 0 && *count <= 255;
            if (!fits) return std::nullopt;
            entry.count = *count;
            return entry;
        }
        case Kind::locks: {
            const std::optional<LockState> locks = parse_locks(rest);
            if (!locks || (has_rest && rest.empty())) return std::nullopt;
            entry.locks = *locks;
            return entry;
        }
        case Kind::key: {
            const std::optional<KeyEvent> key = parse_key(rest);
            if (!has_rest || !key) return std::nullopt;
            entry.key = *key;
            return entry;
        }
        case Kind::click: {
            const std::vector<std::string_view> words = words_of(rest);
            if (!has_rest || words.size() != 2) return std::nullopt;
            const std::optional<long long> x = read_count(words[0]);
            const std::optional<long long> y = read_count(words[1]);
            // Compared as long long, so the casts to int below cannot lose anything.
            if (!x || !y || *x < 0 || *y < 0 || *x > largest_click || *y > largest_click) return std::nullopt;
            entry.x = static_cast<int>(*x);
            entry.y = static_cast<int>(*y);
            return entry;
        }
        case Kind::close:
            if (has_rest) return std::nullopt;
            return entry;
        case Kind::shot:
            // read_recording hands this name to its on_shot callback, so a name that fails the
            // check makes the whole line no entry.
            if (!has_rest || !is_safe_shot_name(rest)) return std::nullopt;
            entry.text = std::string(rest);
            return entry;
        case Kind::program:
        case Kind::trace:
            // The text runs to the end of the line, spaces included, and needs at least one
            // character.
            if (!has_rest || rest.empty()) return std::nullopt;
            entry.text = std::string(rest);
            return entry;
    }
    return std::nullopt;
}

}  // namespace kav
