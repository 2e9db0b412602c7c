// The clock's contract (platform/host.h), one table of cases that every clock backend that runs
// here passes. A clock added later joins the list of types below and gets the table.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "host/clock/real_clock.h"
#include "host/clock/virtual_clock.h"
#include "platform/retrace.h"

namespace kav {
namespace {

// How each backend is made for the table, and whether its time is exact: a virtual clock moves
// to a deadline exactly, a real one reaches it or passes it.
template <typename C>
struct Backend;

template <>
struct Backend<VirtualClock> {
    static std::unique_ptr<VirtualClock> make() { return std::make_unique<VirtualClock>(12 * 3600.0); }
    static constexpr bool exact = true;
};

template <>
struct Backend<RealClock> {
    static std::unique_ptr<RealClock> make() { return std::make_unique<RealClock>(); }
    static constexpr bool exact = false;
};

// One wait of the table: a deadline this far from now (infinite: none), waited for as the
// platform does (in a loop, as a wait may return early), or once only.
struct Wait {
    const char* name;
    double after;
    bool for_input;
    bool looped;
};

const Wait waits[] = {
    {"a wait to a later moment reaches it", 0.05, false, true},
    {"a wait for input with none coming reaches its deadline", 0.05, true, true},
    {"a wait for a moment passed returns at once", -1.0, false, false},
    {"a wait without a deadline returns all the same", std::numeric_limits<double>::infinity(), false, false},
};

template <typename C>
class ClockContract : public ::testing::Test {};

using Clocks = ::testing::Types<VirtualClock, RealClock>;
TYPED_TEST_SUITE(ClockContract, Clocks);

TYPED_TEST(ClockContract, WaitsEndAtTheirDeadlineAndTimeNeverGoesBack) {
    for (const Wait& wait : waits) {
        const auto clock = Backend<TypeParam>::make();
        const double before = clock->now();
        const double deadline = before + wait.after;
        do {
            if (wait.for_input) {
                clock->wait_for_input(deadline);
            } else {
                clock->wait_until(deadline);
            }
        } while (wait.looped && clock->now() < deadline);
        const double after = clock->now();
        EXPECT_GE(after, before) << wait.name;
        if (wait.looped) {
            EXPECT_GE(after, deadline) << wait.name;
            if (Backend<TypeParam>::exact) {
                EXPECT_EQ(after, deadline) << wait.name;
            }
        }
        if (wait.after < 0 && Backend<TypeParam>::exact) {
            EXPECT_EQ(after, before) << wait.name;
        }
        if (std::isinf(wait.after)) {
            EXPECT_TRUE(std::isfinite(after)) << wait.name;
        }
    }
}

TYPED_TEST(ClockContract, StartsInTheDayAndFramesAtTheRetrace) {
    const auto clock = Backend<TypeParam>::make();
    EXPECT_GE(clock->start_time_of_day(), 0.0);
    EXPECT_LT(clock->start_time_of_day(), 24 * 3600.0);
    EXPECT_EQ(clock->frame_period(), retrace_period);
    EXPECT_GE(clock->now(), 0.0);
}

}  // namespace
}  // namespace kav
