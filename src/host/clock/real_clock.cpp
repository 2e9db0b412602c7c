/*
 * Counts seconds on the steady clock from construction, takes the local time of day once at that
 * moment, and sleeps the calling thread in pieces of at most a second.
 */
#include "host/clock/real_clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <thread>

#include "platform/retrace.h"

namespace kav {

namespace {

// A wait for a moment far off, or for none, still wakes now and then.
constexpr double longest_sleep = 1.0;

double local_time_of_day() {
    const auto wall = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(wall);
    std::tm local{};
    localtime_r(&t, &local);
    // The part of a second that tm_sec cannot hold: 01:02:03.25 gives 3600 + 120 + 3 + 0.25 =
    // 3723.25.
    const double fraction =
        std::chrono::duration<double>(wall - std::chrono::system_clock::from_time_t(t)).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace

RealClock::RealClock() : start_(Steady::now()), start_of_day_(local_time_of_day()) {}

double RealClock::now() { return std::chrono::duration<double>(Steady::now() - start_).count(); }

void RealClock::wait_until(double deadline) {
    const double left = deadline - now();
    // Negated so that a NaN deadline returns at once, like one already past.
    if (!(left > 0)) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(std::isfinite(left) ? std::min(left, longest_sleep) : longest_sleep));
}

double RealClock::frame_period() { return retrace_period; }

}  // namespace kav
