// The baseline for the window benchmarks: the least an SDL2 program does to show a window and
// answer keys. It opens a window as large as the game's, with SDL's default renderer (or its
// software one, as the game without a graphics card: BARE_SDL_SOFTWARE=1), presents a
// black frame with a grey rectangle, then blocks in SDL_WaitEvent. Each key press fills the
// rectangle in the other of two colours and presents; S (with or without Alt) also starts a
// 100 ms tone on the next buffer of the audio device, which stays open (48 kHz, mono, 256-frame
// buffers, as the game asks for). Escape or closing the window ends it.
//   bare_sdl

#include <SDL.h>

#include <atomic>
#include <cstdio>

namespace {

constexpr int rate = 48000;
constexpr int tone_samples = rate / 10;
std::atomic<int> tone_left{0};

void callback(void*, Uint8* stream, int bytes) {
    auto* out = reinterpret_cast<Sint16*>(stream);
    const int count = bytes / 2;
    int left = tone_left.exchange(0);
    for (int i = 0; i < count; ++i, --left) out[i] = left > 0 ? ((left / 60) % 2 == 0 ? 4000 : -4000) : 0;
    if (left > 0) tone_left.store(left);
}

void fill(SDL_Renderer* renderer, bool lit) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, lit ? 255 : 170, lit ? 255 : 170, lit ? 85 : 170, 255);
    const SDL_Rect rect{120, 90, 400, 300};
    SDL_RenderFillRect(renderer, &rect);
    SDL_RenderPresent(renderer);
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // BARE_SDL_SOFTWARE=1: SDL's software renderer into the window's shared-memory image, the
    // path the game takes without a graphics card (under Xvfb), instead of SDL's default.
    const bool software = SDL_getenv("BARE_SDL_SOFTWARE") != nullptr;
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : 0) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    // As the game asks: 256 frames, 240 (5 ms) for the disk driver, which paces in whole ms.
    const char* driver = SDL_GetCurrentAudioDriver();
    want.samples = driver != nullptr && SDL_strcmp(driver, "disk") == 0 ? 240 : 256;
    want.callback = callback;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) std::fprintf(stderr, "bare_sdl: no audio device (%s)\n", SDL_GetError());
    SDL_PauseAudioDevice(device, 0);

    bool lit = false;
    fill(renderer, lit);
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) fill(renderer, lit);
        if (event.type != SDL_KEYDOWN || event.key.repeat != 0) continue;
        if (event.key.keysym.sym == SDLK_ESCAPE) break;
        if (event.key.keysym.sym == SDLK_s) tone_left.store(tone_samples);
        lit = !lit;
        fill(renderer, lit);
    }
    if (device != 0) SDL_CloseAudioDevice(device);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
