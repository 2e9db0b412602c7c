// Loaded into both the game and the bare program (LD_PRELOAD) by bench/versus_bare.cpp, so that
// both are timed at the same points and in the same way, from outside their own code:
// - each audio buffer that brings sound after silence, the moment the program's callback has
//   filled it and SDL hands it to the driver;
// - each present (SDL_RenderPresent, SDL_UpdateWindowSurface, SDL_UpdateWindowSurfaceRects),
//   the moment it returns.
// Lines go to the file SDL_STAMPS names (appended; nothing is written without it), stamped on
// CLOCK_MONOTONIC in nanoseconds:
//   open NS                          a device opened
//   sound NS FRAME FRAMES RATE       a buffer of FRAMES frames at RATE whose first sound is at FRAME
//   present NS                       a present returned

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long long monotonic_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

int stamps_fd() {
    static const int fd = [] {
        const char* path = std::getenv("SDL_STAMPS");
        return path != nullptr ? ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    return fd;
}

void stamp(const char* line, int length) {
    const int fd = stamps_fd();
    if (fd >= 0 && length > 0) [[maybe_unused]] const ssize_t written = ::write(fd, line, static_cast<size_t>(length));
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// One opened device: the program's callback, and whether its last buffer was silent.
struct Device {
    SDL_AudioCallback callback;
    void* userdata;
    int rate;
    bool silent = true;
};

void stamped_callback(void* user, Uint8* stream, int bytes) {
    auto* device = static_cast<Device*>(user);
    device->callback(device->userdata, stream, bytes);
    const int frames = bytes / 2;  // 16-bit mono, as both programs ask
    int first = -1;
    for (int i = 0; i < frames && first < 0; ++i) {
        Sint16 sample = 0;
        std::memcpy(&sample, stream + 2 * i, 2);
        if (sample != 0) first = i;
    }
    if (first >= 0 && device->silent) {
        char line[96];
        stamp(line, std::snprintf(line, sizeof line, "sound %lld %d %d %d\n", monotonic_ns(), first, frames, device->rate));
    }
    device->silent = first < 0;
}

void stamp_present() {
    char line[48];
    stamp(line, std::snprintf(line, sizeof line, "present %lld\n", monotonic_ns()));
}

}  // namespace

extern "C" {

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* name, int iscapture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowed_changes) {
    using Open = SDL_AudioDeviceID (*)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
    static const Open open = next<Open>("SDL_OpenAudioDevice");
    if (desired == nullptr || desired->callback == nullptr) return open(name, iscapture, desired, obtained, allowed_changes);
    // Kept for the process's life: SDL may call the callback until the device is closed.
    auto* device = new Device{desired->callback, desired->userdata, desired->freq};
    SDL_AudioSpec wrapped = *desired;
    wrapped.callback = stamped_callback;
    wrapped.userdata = device;
    const SDL_AudioDeviceID id = open(name, iscapture, &wrapped, obtained, allowed_changes);
    if (id != 0) {
        if (obtained != nullptr) {
            device->rate = obtained->freq;
            obtained->callback = desired->callback;
            obtained->userdata = desired->userdata;
        }
        char line[48];
        stamp(line, std::snprintf(line, sizeof line, "open %lld\n", monotonic_ns()));
    }
    return id;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const Present present = next<Present>("SDL_RenderPresent");
    present(renderer);
    stamp_present();
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    using Update = int (*)(SDL_Window*);
    static const Update update = next<Update>("SDL_UpdateWindowSurface");
    const int result = update(window);
    stamp_present();
    return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    using Update = int (*)(SDL_Window*, const SDL_Rect*, int);
    static const Update update = next<Update>("SDL_UpdateWindowSurfaceRects");
    const int result = update(window, rects, count);
    stamp_present();
    return result;
}

}  // extern "C"
