/*
 * Reads a script from a stream line by line and turns each line into a wait, press, click or shot
 * command. The reader gathers bytes into a line, which is split into words and checked; blank and
 * comment lines are passed over. Looking ahead holds back one command, which the next read hands
 * out first. A faulty line throws a FatalError only when the run gets to it.
 */
#include "host/headless/script.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "host/files/file_name_rules.h"
#include "host/files/printable.h"
#include "platform/errors.h"

namespace kav {

namespace {

// '\r' counts as blank, so lines ending in CR LF split into the same words.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits at blanks. A word that starts with '#' begins a comment, except right after "press",
// where a lone '#' is the key of that name.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) ++i;
        // Trailing blanks lead here; without this stop an empty word would be indexed below.
        if (i == line.size()) break;
        std::size_t end = i;
        while (end < line.size() && !is_blank(line[end])) ++end;
        const std::string_view word = line.substr(i, end - i);
        const bool key_position = words.size() == 1 && words[0] == "press";
        // "press # # note" keeps the first '#' as the key and drops the rest, while "press #x"
        // leaves "press" without its argument.
        if (word[0] == '#' && !(key_position && word == "#")) break;
        words.push_back(word);
        i = end;
    }
    return words;
}

// Callers dereference an optional right after the check that calls this, so it must not return.
[[noreturn]] void bad_line(long long line_number, std::string_view line, std::string_view why) {
    throw FatalError(program_message("script line " + std::to_string(line_number) + ": " + std::string(why) +
                                     ": " + printable(line)));
}

std::optional<double> parse_seconds(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                              std::chars_format::fixed);
    // The fixed format stops at an exponent, so "1e3" leaves "e3" unread and is refused.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    // from_chars also accepts "inf" and "nan", which no clock could wait for.
    if (!std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

std::optional<int> parse_coordinate(std::string_view text, int limit) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0 || value >= limit) return std::nullopt;
    return value;
}

ClickCommand parse_click(const std::vector<std::string_view>& words, std::string_view line, long long line_number) {
    if (words.size() != 3) bad_line(line_number, line, "expected two arguments, X and Y");
    const std::optional<int> x = parse_coordinate(words[1], click_width);
    const std::optional<int> y = parse_coordinate(words[2], click_height);
    if (!x || !y) {
        bad_line(line_number, line,
                 "a click is at a pixel X 0-" + std::to_string(click_width - 1) + ", Y 0-" +
                     std::to_string(click_height - 1));
    }
    return ClickCommand{*x, *y};
}

}  // namespace

// An empty result means a line without a command, not the end of the script.
std::optional<ScriptCommand> parse_script_line(std::string_view line, long long line_number) {
    const std::vector<std::string_view> words = words_of(line);
    if (words.empty()) return std::nullopt;
    const std::string_view command = words[0];
    if (command != "wait" && command != "press" && command != "click" && command != "shot") {
        bad_line(line_number, line, "unknown command");
    }
    if (command == "click") return parse_click(words, line, line_number);
    if (words.size() != 2) bad_line(line_number, line, "expected one argument");
    const std::string_view argument = words[1];
    if (command == "wait") {
        const std::optional<double> seconds = parse_seconds(argument);
        if (!seconds) bad_line(line_number, line, "bad number of seconds");
        if (*seconds > longest_wait) {
            bad_line(line_number, line,
                     "a wait may last at most " + std::to_string(static_cast<long long>(longest_wait)) +
                         " seconds (7 days)");
        }
        return WaitCommand{*seconds};
    }
    if (command == "press") {
        const std::optional<ScriptKey> key = parse_key_name(argument);
        if (!key) bad_line(line_number, line, "unknown key");
        return PressCommand{*key};
    }
    if (!is_safe_shot_name(argument)) bad_line(line_number, line, "shot name " + std::string(shot_name_rule()));
    // The name is copied because `argument` only views the line, which read_command drops on
    // returning.
    return ShotCommand{std::string(argument)};
}

std::optional<ScriptCommand> ScriptReader::next() {
    if (!has_read_ahead_) return read_command();
    has_read_ahead_ = false;
    return std::exchange(read_ahead_, std::nullopt);
}

bool ScriptReader::next_is_input() {
    if (!has_read_ahead_) {
        // The flag is separate because an empty read_ahead_ is a result too: the script's end,
        // kept for next() to hand out. A fault in the line after a press is thrown from here.
        read_ahead_ = read_command();
        has_read_ahead_ = true;
    }
    return read_ahead_ &&
           (std::holds_alternative<PressCommand>(*read_ahead_) || std::holds_alternative<ClickCommand>(*read_ahead_));
}

// The next line without its line end (a last line without one too), or nullopt at the end.
std::optional<std::string> ScriptReader::read_line() {
    std::string line;
    for (;;) {
        const std::istream::int_type c = in_.get();
        if (std::istream::traits_type::eq_int_type(c, std::istream::traits_type::eof())) {
            // Bytes gathered before the end still make a line, so a final "wait 1" without a line
            // end counts.
            if (line.empty()) return std::nullopt;
            break;
        }
        const char ch = std::istream::traits_type::to_char_type(c);
        if (ch == '\n') break;
        // Tested after the line end, so a line of exactly the limit passes. The counter rises only
        // for complete lines, hence the + 1 in the message.
        if (line.size() == longest_script_line) {
            bad_line(line_number_ + 1, line,
                     "a line may be at most " + std::to_string(longest_script_line) + " bytes long");
        }
        line += ch;
    }
    ++line_number_;
    return line;
}

std::optional<ScriptCommand> ScriptReader::read_command() {
    while (std::optional<std::string> line = read_line()) {
        // A UTF-8 byte order mark would otherwise stick to the first word and make it an unknown
        // command.
        if (line_number_ == 1 && line->starts_with("\xEF\xBB\xBF")) line->erase(0, 3);
        if (std::optional<ScriptCommand> command = parse_script_line(*line, line_number_)) return command;
    }
    // A read that failed is not the end of the script: the run would pass for a short one.
    if (in_.bad()) throw FatalError(program_message("cannot read " + name_));
    return std::nullopt;
}

}  // namespace kav
