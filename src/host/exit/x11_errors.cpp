/*
 * Notes X failures inside Xlib's callbacks for the program to ask about later. Both handlers store
 * their message the same way and the first one stays; a lost connection also sets a flag. A
 * connection must be registered before it is lost for the program to go on; otherwise the loss
 * handler does the last clean-up, as Xlib then exits.
 */
#include "host/exit/display_server_errors.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "host/keyboard/last_resort.h"
#include "platform/errors.h"

namespace kav::display_server {

namespace {

std::mutex guard;
std::optional<std::string> first_failure;
std::vector<::Display*> kept_going;
bool lost = false;
// Read between any two steps of the program: cheaper than the lock.
std::atomic<bool> noted{false};

void note(std::string message) {
    const std::lock_guard lock(guard);
    if (!first_failure) first_failure = std::move(message);
    // Set after the message is stored, so a reader that sees it true finds the message under the
    // lock.
    noted.store(true);
}

int on_error(::Display* display, XErrorEvent* error) {
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    note(program_message("the X server refused a request (" + std::string(text) + ")"));
    return 0;
}

void on_lost_and_kept_going(::Display* display, void*) {
    // Xlib leaves the display locked for the program that goes on; nothing else unlocks it.
    XUnlockDisplay(display);
}

int on_lost(::Display* display) {
    const std::string message = program_message("the connection to the X server was lost");
    // Called before the block below takes the lock: note locks the same mutex, which is not
    // recursive.
    note(message);
    bool goes_on = false;
    {
        const std::lock_guard lock(guard);
        lost = true;
        for (::Display* d : kept_going) goes_on = goes_on || d == display;
    }
    if (!goes_on) {
        // Xlib ends the program as soon as this returns.
        last_resort::give_keyboard_back();
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    return 0;
}

}  // namespace

void catch_failures() {
    XSetErrorHandler(on_error);
    XSetIOErrorHandler(on_lost);
}

void keep_going_when_lost(void* display) {
    auto* x = static_cast<::Display*>(display);
    {
        const std::lock_guard lock(guard);
        for (::Display* d : kept_going) {
            if (d == x) return;
        }
        // on_lost looks for the display here; without the entry it would give the keyboard back
        // and print although the program goes on.
        kept_going.push_back(x);
    }
    XSetIOErrorExitHandler(x, on_lost_and_kept_going, nullptr);
}

void keep_going_when_lost(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version from the struct, so it must be filled in before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        keep_going_when_lost(static_cast<void*>(info.info.x11.display));
    }
}

bool connection_lost() {
    const std::lock_guard lock(guard);
    return lost;
}

std::optional<std::string> failure() {
    if (!noted.load()) return std::nullopt;
    const std::lock_guard lock(guard);
    return first_failure;
}

}  // namespace kav::display_server
