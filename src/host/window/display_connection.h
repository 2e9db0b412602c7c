#pragma once
// The window's connection to its X server as a file that becomes readable whenever the server
// sends the program anything, so that the window can sleep on it to the microsecond.

#include <SDL.h>

namespace kav {

// The connection's file descriptor; -1 for a window on any other display server (Wayland).
int x_connection_of(SDL_Window* window);

}  // namespace kav
