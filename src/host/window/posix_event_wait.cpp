#include <poll.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "host/window/display_connection.h"
#include "host/window/event_wait.h"

namespace kav {

namespace {

using Clock = std::chrono::steady_clock;

bool take_event(SDL_Event& event) { return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0; }

// SDL sleeps in the event queue for the whole milliseconds; the part of a millisecond left is
// slept apart, which Linux does to within a few microseconds.
bool sdl_wait(double seconds, SDL_Event& event) {
    const Clock::time_point start = Clock::now();
    const int ms = std::isfinite(seconds) ? static_cast<int>(std::floor(std::min(seconds, 1.0) * 1000.0)) : 1000;
    if (ms > 0 ? SDL_WaitEventTimeout(&event, ms) != 0 : SDL_PollEvent(&event) != 0) return true;
    if (std::isfinite(seconds)) {
        const double rest = seconds - std::chrono::duration<double>(Clock::now() - start).count();
        if (rest > 0 && rest < 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
    }
    return false;
}

// On an X server the window sleeps on its connection itself, once, to the moment: SDL's own wait
// would sleep the whole milliseconds and then the rest apart, and look at the server three times
// around it. What SDL makes of the server's messages is taken in after each wake; a message that
// brings no event of SDL's sleeps on. A signal ends the sleep, as it ends SDL's.
bool x_wait(int connection, double seconds, SDL_Event& event) {
    SDL_PumpEvents();
    if (take_event(event)) return true;
    const double span = std::isfinite(seconds) ? std::min(seconds, 1.0) : 1.0;
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(span));
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(end - Clock::now());
        if (left.count() <= 0) return false;
        const timespec timeout{static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
        pollfd server{connection, POLLIN, 0};
        const int woken = ::ppoll(&server, 1, &timeout, nullptr);
        if (woken == 0) return false;
        SDL_PumpEvents();
        if (take_event(event)) return true;
        if (woken < 0 || (server.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;
    }
}

}  // namespace

struct EventWait::Impl {
    SDL_Window* window = nullptr;
    int connection = -1;
};

EventWait::EventWait() : impl_(std::make_unique<Impl>()) {}
EventWait::~EventWait() = default;

bool EventWait::wait(double seconds, SDL_Window* window, SDL_Event& event) {
    if (window != impl_->window) {
        impl_->window = window;
        impl_->connection = x_connection_of(window);
    }
    if (impl_->connection < 0) return sdl_wait(seconds, event);
    return x_wait(impl_->connection, seconds, event);
}

}  // namespace kav
