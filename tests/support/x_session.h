#pragma once
// What the window tests need around the real program: programs run in the background, a virtual
// X server that picks its own free display, and waiting for a condition with a time limit.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/process.h"

namespace kav::testing {

// A program started in the background in `dir` (its output in dir/stdout.txt and dir/stderr.txt
// unless told otherwise), asked to end with SIGTERM when the test is done with it.
class Background {
public:
    Background(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::filesystem::path& dir);
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0 && !status_; }
    // Waits up to `limit` for the program to end; its exit status (-1 for a signal), or nullopt
    // if it still runs.
    std::optional<int> wait_for_end(std::chrono::milliseconds limit);

private:
    friend class XServer;
    Background() = default;

    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Calls `check` until it holds or `limit` has passed; its last answer.
template <typename Check>
bool eventually(Check check, std::chrono::milliseconds limit = std::chrono::seconds(15));

// Xvfb on a display it chooses itself (-displayfd), so that no lock file or socket of another
// server, in this container or another, can make two tests share one. Ready when constructed:
// the server has answered and its keyboard extension takes clients.
class XServer {
public:
    explicit XServer(const std::filesystem::path& dir);
    bool ready() const { return !display_.empty(); }
    const std::string& display() const { return display_; }
    // Runs a shell command line in `dir` with DISPLAY set to this server.
    RunResult run(const std::string& command) const;

private:
    std::filesystem::path dir_;
    Background server_;
    std::string display_;
};

// Whether the tools the window tests use are installed; the reason to skip if not.
std::optional<std::string> missing_window_tools(const std::filesystem::path& dir);

// weston, Wayland's reference compositor, in a window of `server` through its X11 backend, so
// that it has a seat: keys and clicks sent to the X server reach its clients. It listens in a
// runtime folder of its own (dir/runtime), its output is in dir/weston. Ready when constructed:
// its socket takes clients and its window is on the X server, with the keyboard.
class Compositor {
public:
    Compositor(const XServer& server, const std::filesystem::path& dir);
    bool ready() const { return !window_.empty(); }
    // What a client needs to find it: XDG_RUNTIME_DIR and WAYLAND_DISPLAY.
    std::vector<std::string> environment() const;
    // Its X window, as xdotool names it; the X server's screen shows its output at (0, 0).
    const std::string& window() const { return window_; }

private:
    std::filesystem::path runtime_;
    std::unique_ptr<Background> weston_;
    std::string window_;
};

// The same for the game under `compositor` as well: what its clients need to find it.
std::vector<std::string> wayland_environment(const XServer& server, const Compositor& compositor,
                                             const std::filesystem::path& sound_file);

// Whether weston and a plugin of libdecor (which draws the window's title bar under Wayland) are
// installed, besides the window tests' tools; the reason to skip if not.
std::optional<std::string> missing_wayland_tools(const std::filesystem::path& dir);

// The environment for running the game in the window under `server`: its display, SDL's file
// audio driver writing `sound_file`, and what the leak checker needs there (see x_session.cpp).
std::vector<std::string> window_environment(const XServer& server, const std::filesystem::path& sound_file);

// What other clients of the server do to the game's window: take the keyboard away from every
// window, and destroy one (`window` as xdotool names it, a decimal number).
void unfocus_all(const XServer& server);
// Presses and releases the key of `keysym` (an X keysym name) `times` times in one go, so
// that the server gives the presses and releases the same time stamp.
void press_at_once(const XServer& server, const std::string& keysym, int times);
// Types keys such as "alt+s" or "9" (modifier+key, X keysym names), all in one flush of the
// X connection, so that the program finds them in its event queue together.
void type_at_once(const XServer& server, const std::vector<std::string>& keys);
void destroy_window(const XServer& server, const std::string& window);

template <typename Check>
bool eventually(Check check, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (check()) return true;
        ::usleep(200 * 1000);
    }
    return check();
}

}  // namespace kav::testing
