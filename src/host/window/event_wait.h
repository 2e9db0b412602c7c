#pragma once
// The window's sleep: until its next event or until a moment, whichever comes first. SDL's own
// wait counts whole milliseconds, and a wait must end at its moment, as headless, not up to a
// timer tick after it; each system has its own way to be woken that precisely.

#include <SDL.h>

#include <memory>

namespace kav {

class EventWait {
public:
    EventWait();
    ~EventWait();
    EventWait(const EventWait&) = delete;
    EventWait& operator=(const EventWait&) = delete;

    // Waits at most `seconds` (infinite: up to a second) for an event; true with it in `event`.
    // `window`: the program's window, null before it opens.
    bool wait(double seconds, SDL_Window* window, SDL_Event& event);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kav
