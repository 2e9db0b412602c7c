#include <SDL.h>
#include <SDL_syswm.h>

#include "host/keyboard/stamped_key_modifiers.h"

namespace kav {

namespace {

SDL_EventFilter earlier_filter = nullptr;
void* earlier_userdata = nullptr;

int SDLCALL keep_key_stamps(void*, SDL_Event* event) {
    if (event->type == SDL_SYSWMEVENT && (event->syswm.msg == nullptr || !stamps_a_key(*event->syswm.msg))) return 0;
    return earlier_filter != nullptr ? earlier_filter(earlier_userdata, event) : 1;
}

}  // namespace

void queue_only_key_stamps() {
    SDL_EventFilter filter = nullptr;
    void* userdata = nullptr;
    // SDL forgets its filter when it shuts down; a later window sets it again.
    if (SDL_GetEventFilter(&filter, &userdata) == SDL_TRUE && filter == keep_key_stamps) return;
    earlier_filter = filter;
    earlier_userdata = userdata;
    SDL_SetEventFilter(keep_key_stamps, nullptr);
}

}  // namespace kav
