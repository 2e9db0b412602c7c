#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <initializer_list>

#include "host/screen/software_rendering.h"

namespace kav {

// A window that is not on an X server (Wayland) is taken to have a card.
bool display_renders_directly(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
    int opcode = 0, event = 0, error = 0;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error)) return true;
    }
    return false;
}

}  // namespace kav
