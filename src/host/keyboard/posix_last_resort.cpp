#include "host/keyboard/last_resort.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace kav::last_resort {

namespace {

RawRequests stored;
// Set once `stored` is complete; taken (cleared) by the one call that sends it.
std::atomic<bool> armed{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// How long a dying program waits for the X server to confirm.
constexpr int answer_wait_ms = 1000;

void wait_for_answer(int fd) {
    std::uint8_t reply[32];
    std::size_t got = 0;
    while (got < sizeof reply) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, answer_wait_ms) <= 0) return;
        const ssize_t n = ::read(fd, reply + got, sizeof reply - got);
        if (n <= 0) return;
        got += static_cast<std::size_t>(n);
    }
}

}  // namespace

void arm(const RawRequests& requests) {
    armed.store(false);
    stored = requests;
    armed.store(true);
}

void disarm() { armed.store(false); }

void give_keyboard_back() {
    if (!armed.exchange(false)) return;
    std::size_t sent = 0;
    while (sent < stored.size) {
        // MSG_NOSIGNAL: a server that has gone away must not raise SIGPIPE in a signal handler.
        const ssize_t n = ::send(stored.fd, stored.bytes + sent, stored.size - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
    if (stored.answered) wait_for_answer(stored.fd);
}

}  // namespace kav::last_resort
