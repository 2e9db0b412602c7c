#pragma once
// Giving the keyboard's lock states back when the program cannot take its normal way out: from
// inside a signal handler (a crash, a second request to end) or just before Xlib ends the
// program. Everything it does is safe in a signal handler: the request to the X server is made
// ready beforehand, and writing it and waiting for the answer are plain system calls on a
// connection of its own that nothing else uses.

#include <cstddef>
#include <cstdint>

namespace kav {

// Requests ready to go out on an open connection to the X server, and whether an answer
// follows them that says they have been carried out.
struct RawRequests {
    int fd = -1;
    std::uint8_t bytes[32] = {};
    std::size_t size = 0;
    bool answered = false;
};

namespace last_resort {

// Keeps `requests` for give_keyboard_back (copied; the connection stays open meanwhile).
void arm(const RawRequests& requests);
void disarm();
// Sends the requests (if armed, and only once) and waits a moment for their answer.
void give_keyboard_back();

}  // namespace last_resort
}  // namespace kav
