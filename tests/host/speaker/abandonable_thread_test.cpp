#include "host/speaker/abandonable_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace kav {
namespace {

using namespace std::chrono_literals;

// What a job shares with its thread, as the sound device's state is shared with its keeper.
struct JobState {
    std::atomic<bool> release{false};
};

// Waits (bounded) for the job's thread to let go of what it shared.
bool let_go(const std::weak_ptr<JobState>& state) {
    for (int i = 0; i < 1000 && !state.expired(); ++i) std::this_thread::sleep_for(10ms);
    return state.expired();
}

TEST(AbandonableThreadTest, AJobThatEndsIsJoinedAndHoldsNothingAfterwards) {
    auto state = std::make_shared<JobState>();
    bool ran = false;
    AbandonableThread thread([state, &ran] { ran = true; });
    EXPECT_TRUE(thread.finish(60s));
    EXPECT_TRUE(ran);
    EXPECT_EQ(state.use_count(), 1);
    EXPECT_TRUE(thread.finish(0ms));  // asked again: still the same answer
}

TEST(AbandonableThreadTest, AHangingJobIsLeftRunningWithWhatItUsesAndMayEndLater) {
    auto state = std::make_shared<JobState>();
    const std::weak_ptr<JobState> watched = state;
    {
        AbandonableThread thread([state] {
            while (!state->release) std::this_thread::sleep_for(1ms);  // a close that hangs
        });
        EXPECT_FALSE(thread.finish(50ms));
    }  // the thread object goes while its job still runs: nothing waits for it
    JobState* raw = state.get();
    state.reset();
    EXPECT_FALSE(watched.expired());  // the job still holds its state
    raw->release = true;
    EXPECT_TRUE(let_go(watched));
}

}  // namespace
}  // namespace kav
