#pragma once
// The PC's time of day: a counter of clock ticks (18.2 a second) since midnight, derived from
// the host's clock. Pure arithmetic on host seconds, so that it can be tested without a host.

#include <cstdint>

namespace kav {

inline constexpr double ticks_per_second = 18.2;
// floor(86400 * 18.2): the counter falls back to 0 after this many ticks.
inline constexpr std::int64_t ticks_per_day = 1572480;

// Clock ticks as host seconds.
inline constexpr double ticks_to_seconds(double ticks) { return ticks / ticks_per_second; }

class Clock {
public:
    // `start_time_of_day`: seconds since midnight at host time 0.
    explicit Clock(double start_time_of_day);

    // The number of ticks since the midnight before host time 0 (not wrapped at midnight).
    std::int64_t tick_at(double host_time) const;
    // The host time at which `tick` begins.
    double tick_begins(std::int64_t tick) const;
    // The host time at which the tick after the one running at `host_time` begins; always later.
    double next_tick_after(double host_time) const;
    // Seconds since midnight in whole ticks, 0 again at midnight.
    float timer_seconds(double host_time) const;

private:
    double start_time_of_day_;
};

}  // namespace kav
