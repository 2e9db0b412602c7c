#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kav {
namespace {

TEST(Clock, TimerSecondsMovesInWholeTicks) {
    const Clock clock(0.0);
    struct Case {
        double host_time;
        std::int64_t tick;
    };
    const Case cases[] = {
        {0.0, 0},
        {1.0 / 18.2 - 1e-6, 0},
        {1.0 / 18.2, 1},
        {1.0, 18},   // 18.2 ticks into the day
        {10.0, 182},
        {10.0 - 1e-6, 181},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host_time);
        EXPECT_EQ(clock.tick_at(c.host_time), c.tick);
        EXPECT_EQ(clock.timer_seconds(c.host_time), static_cast<float>(c.tick / 18.2));
    }
}

TEST(Clock, FallsBackToZeroAtMidnight) {
    // One tick before midnight at host time 0.
    const Clock clock((ticks_per_day - 1) / ticks_per_second);
    EXPECT_EQ(clock.timer_seconds(0.0), static_cast<float>((ticks_per_day - 1) / 18.2));
    EXPECT_GT(clock.timer_seconds(0.0), 86399.9F);
    const double midnight = clock.next_tick_after(0.0);
    EXPECT_NEAR(midnight, 1.0 / 18.2, 1e-9);
    EXPECT_EQ(clock.timer_seconds(midnight), 0.0F);
    EXPECT_EQ(clock.timer_seconds(clock.next_tick_after(midnight)), static_cast<float>(1 / 18.2));
    // A whole day later the same reading comes back.
    EXPECT_EQ(clock.timer_seconds(86400.0), clock.timer_seconds(0.0));
}

// idle() sleeps until next_tick_after(now): that time must lie in the next tick, never in the
// present one (the wait would not end) and never beyond (a tick would be skipped).
TEST(Clock, NextTickIsAlwaysTheFollowingTick) {
    for (const double start_of_day : {0.0, 12 * 3600.0, 43210.987, 86399.0}) {
        const Clock clock(start_of_day);
        double t = 0.0;
        for (int i = 0; i < 2000; ++i) {
            const double next = clock.next_tick_after(t);
            ASSERT_GT(next, t);
            ASSERT_EQ(clock.tick_at(next), clock.tick_at(t) + 1) << start_of_day << " " << t;
            // Halfway through a tick, then on to the boundary itself.
            t = (i % 2 == 0) ? (t + next) / 2 : next;
        }
    }
}

// A clock gone wrong (a damaged recording, a broken host) gives readings no run reaches: the
// tick counter holds at its edge, never converting a time it cannot hold (undefined behaviour).
TEST(Clock, TimesBeyondTheCounterHoldAtItsEdge) {
    const Clock clock(0.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double time : {nan, inf, -inf, 1e18, -1e18, 1e300}) {
        const std::int64_t tick = clock.tick_at(time);
        EXPECT_LT(tick, std::numeric_limits<std::int64_t>::max()) << time;
        EXPECT_GT(tick, std::numeric_limits<std::int64_t>::min()) << time;
        const float seconds = clock.timer_seconds(time);
        EXPECT_TRUE(seconds >= 0 && seconds < 86400) << time;
        EXPECT_FALSE(std::isnan(clock.next_tick_after(time))) << time;
    }
}

}  // namespace
}  // namespace kav
