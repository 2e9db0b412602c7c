// The Win32 counterpart of x11_errors.cpp (same door, x11_errors.h): Windows has no X server,
// so no request is refused and no connection lost.

#include "host/window/x11_errors.h"

namespace kav::x11_errors {

void catch_failures() {}
void keep_going_when_lost(SDL_Window*) {}
void keep_going_when_lost(void*) {}
std::optional<std::string> failure() { return std::nullopt; }
bool connection_lost() { return false; }

}  // namespace kav::x11_errors
