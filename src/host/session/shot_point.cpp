/*
 * Turns the text of a shot point into a ShotPoint: the prefix picks the kind, the whole rest must
 * be a number, and any other text gives nullopt.
 */
#include "host/session/shot_point.h"

#include <charconv>
#include <cmath>

namespace kav {

namespace {

bool all_digits(std::string_view text) {
    // The loop alone would let an empty text pass as digits.
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::optional<ShotPoint> parse_shot_point(std::string_view text) {
    ShotPoint point;
    if (text.starts_with("key:")) {
        const std::string_view digits = text.substr(4);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), point.key);
        // A number too large for `key` comes back as an error; 0 is refused because keys count
        // from 1.
        if (!all_digits(digits) || error != std::errc{} || end != digits.data() + digits.size() || point.key < 1) {
            return std::nullopt;
        }
        point.kind = ShotPoint::Kind::key;
        // Built from the number, not the text: "key:007" gives key-7.
        point.name = "key-" + std::to_string(point.key);
        return point;
    }
    if (text.starts_with("time:")) {
        const std::string_view number = text.substr(5);
        // Parsing stops at a second point, so "1.2.3" leaves `end` short and is refused.
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), point.time,
                                                  std::chars_format::fixed);
        // Digits and one point only, so that the text can name the shot's file as it is.
        if (number.empty() || number.find_first_not_of("0123456789.") != std::string_view::npos ||
            number.front() == '.' || error != std::errc{} || end != number.data() + number.size() ||
            !std::isfinite(point.time)) {
            return std::nullopt;
        }
        point.kind = ShotPoint::Kind::time;
        // Keeps the digits as typed: "time:1.50" gives time-1.50.
        point.name = "time-" + std::string(number);
        return point;
    }
    return std::nullopt;
}

}  // namespace kav
