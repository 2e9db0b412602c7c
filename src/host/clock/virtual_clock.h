#pragma once
// Virtual time: it stands while the program runs and moves only while the program waits, as
// far as whatever drives the run lets it (a script, a replay). Same waits, same times, on any
// machine at any speed.

#include <functional>

#include "platform/host.h"

namespace kav {

class VirtualClock final : public HostClock {
public:
    // Called for each wait with the clock and the wait's deadline: moves the clock on (never
    // past the deadline) and delivers the input that comes on the way. Without one, every wait
    // lets time pass to its deadline (a wait without one, a second).
    using Driver = std::function<void(VirtualClock& clock, double deadline)>;

    explicit VirtualClock(double start_time_of_day, Driver driver = {});

    double now() override { return now_; }
    double start_time_of_day() override { return start_of_day_; }
    void wait_until(double deadline) override;
    double frame_period() override;

    // Moves the clock on to `time`, never back.
    void advance_to(double time);

private:
    double start_of_day_;
    Driver driver_;
    double now_ = 0;
};

}  // namespace kav
