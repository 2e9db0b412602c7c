#pragma once
// Real time: seconds on the machine's steady clock since the run began, the local time of day
// at that start, and waits that sleep. The window's clock reads it and sleeps in SDL's event
// queue instead, so that input wakes it; alone it serves a run with no input (benchmarks).

#include <chrono>

#include "platform/host.h"

namespace kav {

class RealClock final : public HostClock {
public:
    using Steady = std::chrono::steady_clock;

    // The run begins now.
    RealClock();

    double now() override;
    double start_time_of_day() override { return start_of_day_; }
    // Sleeps until `deadline`; a wait without one wakes after a second all the same.
    void wait_until(double deadline) override;
    double frame_period() override;

    // The moment the run began, for a sound device timed on the same clock.
    Steady::time_point start() const { return start_; }

private:
    Steady::time_point start_;
    double start_of_day_;
};

}  // namespace kav
