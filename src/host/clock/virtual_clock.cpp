#include "host/clock/virtual_clock.h"

#include <algorithm>
#include <cmath>

#include "platform/retrace.h"

namespace kav {

namespace {

// A wait without a deadline still lets time pass in steps, so that the platform can end the run.
constexpr double longest_step = 1.0;

}  // namespace

VirtualClock::VirtualClock(double start_time_of_day, Driver driver)
    : start_of_day_(start_time_of_day), driver_(std::move(driver)) {}

void VirtualClock::wait_until(double deadline) {
    if (driver_) {
        driver_(*this, deadline);
        return;
    }
    if (!(deadline > now_)) return;
    advance_to(std::isfinite(deadline) ? deadline : now_ + longest_step);
}

double VirtualClock::frame_period() { return retrace_period; }

void VirtualClock::advance_to(double time) { now_ = std::max(now_, time); }

}  // namespace kav
