/*
 * Gives the file descriptor of the X11 connection behind an SDL window, or -1 for other windows.
 */
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "host/window/display_connection.h"

namespace kav {

int x_connection_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling the structure, so it is set first.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return -1;
    return ConnectionNumber(info.info.x11.display);
}

}  // namespace kav
