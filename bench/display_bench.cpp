// What the screen costs: drawing the largest shapes the game draws, and turning the emulated
// screen into a picture in a window. Prints figures; judges nothing.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

#include "host/window/sdl_screen.h"
#include "platform/display.h"
#include "platform/fonts.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs `step` repeatedly for about half a second and prints the mean time of one run.
void measure(const char* what, const std::function<void(int)>& step) {
    step(0);  // warm up
    int runs = 0;
    const auto start = Clock::now();
    auto elapsed = Clock::duration::zero();
    while (elapsed < std::chrono::milliseconds(500)) {
        step(++runs);
        elapsed = Clock::now() - start;
    }
    const double us = std::chrono::duration<double, std::micro>(elapsed).count() / runs;
    std::printf("%-48s %10.1f us  (%d runs)\n", what, us, runs);
}

bool real_video_driver() {
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,offscreen");  // no Wayland without a runtime folder
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver != nullptr ? driver : "";
    return name != "offscreen" && name != "dummy" && name != "evdev" && !name.empty();
}

}  // namespace

int main() {
    using namespace kav;
    Display display(load_fonts());
    display.set_screen_mode(ScreenMode::game);
    std::vector<std::uint32_t> rgb;

    measure("fill_box, whole game screen", [&](int i) { display.fill_box(0, 0, 639, 479, 1 + i % 14); });
    display.draw_box(0, 0, 639, 479, 15);
    measure("flood_fill, whole game screen inside a frame",
            [&](int i) { display.flood_fill(320, 240, 1 + i % 2, 15); });
    display.draw_circle(320, 240, 100, 12);
    measure("render, game mode (640x480)", [&](int) { display.render(rgb); });
    display.set_screen_mode(ScreenMode::title);
    measure("render, title mode (640x350)", [&](int) { display.render(rgb); });
    display.set_screen_mode(ScreenMode::text);
    display.print_text("Unsere aktuelle Freeware finden Sie im Internet:", true);
    measure("render, text mode (640x400)", [&](int) { display.render(rgb); });

    if (!real_video_driver()) {
        std::printf("%-48s %10s\n", "render + present one frame in a window", "skipped (no display)");
        return 0;
    }
    {
        SdlScreen screen;
        for (ScreenMode mode : {ScreenMode::game, ScreenMode::title}) {
            display.set_screen_mode(mode);
            display.fill_box(100, 100, 300, 300, 4);
            measure(mode == ScreenMode::game ? "render + present one frame, game mode"
                                             : "render + present one frame, title mode",
                    [&](int) { screen.present(display); });
        }
    }
    SDL_Quit();
    return 0;
}
