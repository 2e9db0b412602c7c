// How late the window's wait (host/window/event_wait.h) wakes after its deadline, apart from
// everything else the window does around it (drawing, presenting): in a window of SDL's own,
// it waits to each of a run of frame deadlines, one retrace apart, and prints min/median/max of
// how long after its deadline each wait returned; then the same for the baseline, SDL's own wait
// in whole milliseconds with the rest slept by the C++ library (what the window did on every
// system before). The same program for Linux and, cross-built, for Windows. Prints figures;
// judges nothing.
//   frame_timer [frames [window|baseline]]   (one of the two alone: for its processor time, from outside)

// The program's own main, as the game's is, not SDL's stand-in for WinMain.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <thread>
#include <vector>

#include "host/window/event_wait.h"
#include "platform/retrace.h"

namespace {

using Clock = std::chrono::steady_clock;
using Wait = std::function<bool(double seconds, SDL_Event& event)>;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool sdl_wait(double seconds, SDL_Event& event) {
    const Clock::time_point start = Clock::now();
    const int ms = static_cast<int>(std::floor(std::min(seconds, 1.0) * 1000.0));
    if (ms > 0 ? SDL_WaitEventTimeout(&event, ms) != 0 : SDL_PollEvent(&event) != 0) return true;
    const double rest = seconds - seconds_since(start);
    if (rest > 0 && rest < 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
    return false;
}

void measure(const char* name, int frames, const Wait& wait) {
    std::vector<double> late_ms;
    int woken_by_events = 0;
    const Clock::time_point start = Clock::now();
    for (int frame = 1; frame <= frames; ++frame) {
        const double deadline = frame * kav::retrace_period;
        // An event (the window shown, a focus change) ends a wait early: it waits on.
        for (double left = deadline - seconds_since(start); left > 0; left = deadline - seconds_since(start)) {
            SDL_Event event;
            if (wait(left, event)) ++woken_by_events;
        }
        late_ms.push_back((seconds_since(start) - deadline) * 1000.0);
    }
    std::sort(late_ms.begin(), late_ms.end());
    const std::size_t n = late_ms.size();
    const double median = n % 2 ? late_ms[n / 2] : (late_ms[n / 2 - 1] + late_ms[n / 2]) / 2;
    std::printf("%-28s %d frame waits (%d woken early by events), woke after the deadline: min %.3f ms, median %.3f ms, max %.3f ms\n",
                name, frames, woken_by_events, late_ms.front(), median, late_ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 700;
    const std::string_view only = argc > 2 ? argv[2] : "";
    SDL_SetMainReady();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "frame_timer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("frame_timer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 320, 200, 0);
    if (window == nullptr) {
        std::fprintf(stderr, "frame_timer: %s\n", SDL_GetError());
        return 1;
    }
    if (only != "baseline") {
        kav::EventWait event_wait;
        measure("the window's wait", frames, [&](double seconds, SDL_Event& event) { return event_wait.wait(seconds, window, event); });
    }
    if (only != "window") measure("baseline: SDL's wait + sleep", frames, sdl_wait);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
