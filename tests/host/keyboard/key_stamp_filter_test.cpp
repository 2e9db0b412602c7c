#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <vector>

#include "host/keyboard/stamped_key_modifiers.h"

namespace kav {
namespace {

int SDLCALL drop_user_events(void*, SDL_Event* event) { return event->type == SDL_USEREVENT ? 0 : 1; }

// SDL answers every event queued while the program waits with a wake-up message to itself,
// which comes back as a window-manager event: were those queued, the waiting window would be
// woken again and again. Only X key presses and releases get in, and a filter set earlier (the
// Windows lock keys') still has its say.
TEST(KeyStampFilter, OnlyXKeyEventsGetIntoTheQueueAndAnEarlierFilterStillDecides) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_SetEventFilter(drop_user_events, nullptr);
    queue_only_key_stamps();
    queue_only_key_stamps();  // a second window sets it again without filtering twice
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);

    const int x_types[] = {ClientMessage, KeyPress, PropertyNotify, KeyRelease, FocusIn};
    std::vector<SDL_SysWMmsg> messages(std::size(x_types));
    for (std::size_t i = 0; i < messages.size(); ++i) {
        SDL_VERSION(&messages[i].version);
        messages[i].subsystem = SDL_SYSWM_X11;
        messages[i].msg.x11.event.type = x_types[i];
        SDL_Event event{};
        event.type = SDL_SYSWMEVENT;
        event.syswm.msg = &messages[i];
        SDL_PushEvent(&event);
    }
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    SDL_PushEvent(&key);

    std::vector<int> queued;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        queued.push_back(event.type == SDL_SYSWMEVENT ? event.syswm.msg->msg.x11.event.type : -static_cast<int>(event.type));
    }
    EXPECT_EQ(queued, (std::vector<int>{KeyPress, KeyRelease, -SDL_KEYDOWN}));
    SDL_Quit();
}

}  // namespace
}  // namespace kav
