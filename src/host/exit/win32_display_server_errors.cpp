// The display server's failures on Windows (display_server_errors.h): the desktop neither
// refuses the window's requests nor drops its connection, so there is nothing to catch.

#include "host/exit/display_server_errors.h"

namespace kav::display_server {

void catch_failures() {}
void keep_going_when_lost(SDL_Window*) {}
void keep_going_when_lost(void*) {}
std::optional<std::string> failure() { return std::nullopt; }
bool connection_lost() { return false; }

}  // namespace kav::display_server
