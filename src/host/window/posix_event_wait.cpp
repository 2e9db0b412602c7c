#include "host/window/event_wait.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace kav {

struct EventWait::Impl {};

EventWait::EventWait() = default;
EventWait::~EventWait() = default;

// SDL sleeps in the event queue for the whole milliseconds; the part of a millisecond left is
// slept apart, which Linux does to within a few microseconds.
bool EventWait::wait(double seconds, SDL_Event& event) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const int ms = std::isfinite(seconds) ? static_cast<int>(std::floor(std::min(seconds, 1.0) * 1000.0)) : 1000;
    if (ms > 0 ? SDL_WaitEventTimeout(&event, ms) != 0 : SDL_PollEvent(&event) != 0) return true;
    if (std::isfinite(seconds)) {
        const double rest = seconds - std::chrono::duration<double>(Clock::now() - start).count();
        if (rest > 0 && rest < 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
    }
    return false;
}

}  // namespace kav
