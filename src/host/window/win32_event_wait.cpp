// The window's sleep on Windows (event_wait.h; posix_event_wait.cpp elsewhere). Windows wakes a sleeping
// program at its timer's ticks, 15.6 ms apart unless asked otherwise, and SDL's wait rounds to
// those; a frame would then start up to a tick late. The window sleeps on a waitable timer of
// its own set to the moment, and on the thread's message queue, which is where SDL's window
// events come from. The timer is a high-resolution one (Windows 10 1803 and later), which
// wakes within a fraction of a millisecond and costs the rest of the system nothing. Where
// there is none, the program asks Windows for 1 ms ticks for as long as it runs; Windows gives
// that back itself when the process ends, whichever way it ends.

#include <windows.h>
#include <timeapi.h>

#include <algorithm>
#include <cmath>

#include "host/window/event_wait.h"

namespace kav {

namespace {

// Windows 10 1803's flag, which the cross compiler's headers do not name yet.
constexpr DWORD high_resolution_timer = 0x00000002;

}  // namespace

struct EventWait::Impl {
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, high_resolution_timer, TIMER_ALL_ACCESS);
    bool fine_ticks = false;  // the 1 ms ticks asked for, and to be given back

    Impl() {
        if (timer != nullptr) return;
        timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
        fine_ticks = timeBeginPeriod(1) == TIMERR_NOERROR;
    }
    ~Impl() {
        if (timer != nullptr) CloseHandle(timer);
        if (fine_ticks) timeEndPeriod(1);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    bool set(double seconds) {
        LARGE_INTEGER due;
        due.QuadPart = -static_cast<LONGLONG>(std::llround(seconds * 1e7));  // relative, in 100 ns
        return timer != nullptr && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) != 0;
    }
};

EventWait::EventWait() : impl_(std::make_unique<Impl>()) {}
EventWait::~EventWait() = default;

bool EventWait::wait(double seconds, SDL_Window*, SDL_Event& event) {
    if (SDL_PollEvent(&event) != 0) return true;
    const double span = std::isfinite(seconds) ? std::min(seconds, 1.0) : 1.0;
    if (!(span > 0)) return false;
    if (!impl_->set(span)) {
        return SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(span * 1000.0))) != 0;
    }
    // A message that brings no event of SDL's (a repaint of the frame, say) sleeps on.
    for (;;) {
        const DWORD woken = MsgWaitForMultipleObjectsEx(1, &impl_->timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (SDL_PollEvent(&event) != 0) return true;
        if (woken != WAIT_OBJECT_0 + 1) return false;
    }
}

}  // namespace kav
