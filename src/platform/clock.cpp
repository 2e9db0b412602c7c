#include "platform/clock.h"

#include <algorithm>
#include <cmath>

namespace kav {

namespace {
// Host times computed from tick_begins() can land a few ulps short of the boundary; this keeps
// such a time in the tick it was meant to begin (far below any real clock's resolution).
constexpr double boundary_guard = 1e-7;
// The tick counter holds any time a run can reach many times over; a time beyond it (a clock
// gone wrong) is held at its edge instead of overflowing the conversion, with room left for
// the tick after it.
constexpr double tick_limit = 4e18;
}  // namespace

Clock::Clock(double start_time_of_day) : start_time_of_day_(start_time_of_day) {}

std::int64_t Clock::tick_at(double host_time) const {
    const double ticks = std::floor((start_time_of_day_ + host_time) * ticks_per_second + boundary_guard);
    if (std::isnan(ticks)) return 0;
    return static_cast<std::int64_t>(std::clamp(ticks, -tick_limit, tick_limit));
}

double Clock::tick_begins(std::int64_t tick) const {
    return static_cast<double>(tick) / ticks_per_second - start_time_of_day_;
}

double Clock::next_tick_after(double host_time) const { return tick_begins(tick_at(host_time) + 1); }

float Clock::timer_seconds(double host_time) const {
    const std::int64_t of_day = ((tick_at(host_time) % ticks_per_day) + ticks_per_day) % ticks_per_day;
    return static_cast<float>(static_cast<double>(of_day) / ticks_per_second);
}

}  // namespace kav
