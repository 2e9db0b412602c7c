#pragma once
// A moment of a replay at which to take a shot (--shot-at): as the N-th key of the recording
// arrives ("key:N", counted from 1), or at the first clock reading at or after S seconds on the
// run's clock ("time:S"). The shot is named after the point: key-N.png, time-S.png.

#include <optional>
#include <string>
#include <string_view>

namespace kav {

struct ShotPoint {
    enum class Kind { key, time };
    Kind kind = Kind::key;
    long long key = 0;
    double time = 0;
    std::string name;
    friend bool operator==(const ShotPoint&, const ShotPoint&) = default;
};

std::optional<ShotPoint> parse_shot_point(std::string_view text);

}  // namespace kav
