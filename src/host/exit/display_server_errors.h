#pragma once
// Xlib ends the program on the spot when the X server refuses a request (its default error
// handler: a message and exit status 1) and when the connection to the server is lost (a
// server that has gone, or another client that killed ours). These handlers only note the
// failure, so that the host ends the program its normal way: keyboard given back, closing
// notice, then one message and status 1. x11_errors.cpp is the X backend; Windows has no display
// server that fails so (win32_display_server_errors.cpp).

#include <SDL.h>

#include <optional>
#include <string>

namespace kav::display_server {

// Replaces Xlib's two handlers, for every connection of the program.
void catch_failures();
// Lets a lost connection go on without ending the program, every later request on it doing
// nothing: on the connection of `window` (SDL's), and on the X connection `display` (a
// ::Display*). A connection lost without this ends the program, after the handler has given
// the keyboard back (last_resort.h).
void keep_going_when_lost(SDL_Window* window);
void keep_going_when_lost(void* display);
// The first failure noted, as a message for the player.
std::optional<std::string> failure();
// Whether a connection was lost: then SDL must not be asked to take its window down, as it
// would wait for an answer from the server forever.
bool connection_lost();

}  // namespace kav::display_server
