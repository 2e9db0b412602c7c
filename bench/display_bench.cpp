// What the screen costs: drawing the largest shapes the game draws, and turning the emulated
// screen into a picture in a window. Prints figures; judges nothing.

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <utility>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <functional>
#include <string_view>
#include <vector>

#include "host/screen/sdl_screen.h"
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

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Processor time on the X server's threads, when the script names its process, in seconds.
double x_server_seconds() {
    const char* pid = std::getenv("KAV_BENCH_X_SERVER");
    if (pid == nullptr) return 0;
    double total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(std::string("/proc/") + pid + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        double on_cpu_ns = 0;
        if (stat >> on_cpu_ns) total += on_cpu_ns * 1e-9;
    }
    return total;
}

struct Cost {
    double us = 0;        // this process
    double server_us = 0;  // the X server, on behalf of these presents
};

// Processor time of one present, over `runs` of them, each after `change` (which is not counted).
Cost per_present(int runs, const std::function<void(int)>& change, const std::function<void()>& present) {
    present();
    double own = 0, server = 0;
    for (int i = 0; i < runs; ++i) {
        change(i);
        // Reading the X server's time costs this process too: it is read outside.
        const double server_start = x_server_seconds();
        const double start = cpu_seconds();
        present();
        own += cpu_seconds() - start;
        server += x_server_seconds() - server_start;
    }
    return {own / runs * 1e6, server / runs * 1e6};
}

// The bare program's present, on the game's render path: the window cleared, a rectangle filled
// in one of two colours, the whole window put out.
Cost bare_present(int width, int height, bool software, int runs) {
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, width, height, 0);
    if (window == nullptr) return {-1, 0};
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : 0);
    if (renderer == nullptr) return {-1, 0};
    const SDL_Rect rect{width / 4, height / 4, width / 2, height / 2};
    int colour = 0;
    const Cost cost = per_present(
        runs, [&](int i) { colour = i % 2; },
        [&] {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_SetRenderDrawColor(renderer, colour ? 170 : 85, 85, 85, 255);
            SDL_RenderFillRect(renderer, &rect);
            SDL_RenderPresent(renderer);
        });
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return cost;
}

// The curtain that closes the board when sound is off: 149 rings closing in, each drawn in its
// flash colour, shown for one frame of its own and drawn again in its second colour. Frames a
// second when each is presented as soon as the one before, by the wall clock (the X server's
// work included: each present waits for it).
double curtain_rate(kav::Display& display, kav::SdlScreen& screen) {
    display.fill_box(0, 0, 639, 479, 0);
    screen.present(display);
    const int rings = 149;
    const auto start = Clock::now();
    for (int ring = 0; ring < rings; ++ring) {
        display.draw_box(52 + ring, 52 + ring, 350 - ring, 346 - ring, 12);
        screen.present(display);
        display.draw_box(52 + ring, 52 + ring, 350 - ring, 346 - ring, 4);
    }
    return rings / std::chrono::duration<double>(Clock::now() - start).count();
}

// A game screen as a lost match leaves it, drawn with the screen's own shapes: the board with its
// grid and stones, a score and a row of text on the background, whose palette entry then
// flickers. Every row of the picture holds the background, so every row changes with it.
void draw_lost_match(kav::Display& display) {
    display.fill_box(0, 0, 639, 479, 0);
    display.fill_box(47, 47, 355, 351, 3);
    for (const int at : {149, 251}) {
        display.draw_line(at, 52, at, 346, 15);
        display.draw_line(52, at - 2, 350, at - 2, 15);
    }
    for (const auto& [x, y] : {std::pair{98, 98}, std::pair{200, 200}, std::pair{302, 302}, std::pair{302, 98}}) {
        display.draw_circle(x, y, 40, 12);
        display.flood_fill(x, y, 12, 12);
    }
    display.draw_box(400, 60, 600, 120, 14);
    display.locate(20, 52);
    display.print_text("Sie haben verloren", true);
}

// Per present at three window sizes: the game's window when the information page's frame blinks
// (a box of 336x32 in another colour) and when the lost match's background flickers (every row
// of the picture changes), against the bare
// program, and the curtain's rate. Processor time of this process; the X server's own share apart, when it is known.
void present_costs(kav::Display& display) {
    using namespace kav;
    const int runs = 200;
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{1920, 1080}, std::pair{3840, 2160}}) {
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && (mode.w < width || mode.h < height)) {
            std::printf("present at %dx%d: skipped (the screen is %dx%d)\n", width, height, mode.w, mode.h);
            continue;
        }
        Cost blink, whole;
        double curtain = 0;
        bool software = true;
        {
            // Each screen chooses its renderer as the program's one screen does.
            SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
            SdlScreen screen;
            display.set_screen_mode(ScreenMode::game);
            display.fill_box(0, 0, 639, 479, 4);
            screen.present(display);
            SDL_Window* window = SDL_GetWindowFromID(screen.window_id());
            SDL_SetWindowSize(window, width, height);
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) {
            }
            screen.redraw_all();
            software = SDL_GetRenderer(window) == nullptr;
            blink = per_present(
                runs, [&](int i) { display.draw_box(152, 100, 487, 131, i % 2 != 0 ? 14 : 15); },
                [&] { screen.present(display); });
            draw_lost_match(display);
            screen.present(display);
            constexpr std::int32_t flicker[] = {7, 0, 7, 15};
            whole = per_present(
                runs, [&](int i) { display.set_palette(0, flicker[i % 4]); }, [&] { screen.present(display); });
            display.reset_palette();
            curtain = curtain_rate(display, screen);
        }
        const Cost bare = bare_present(width, height, software, runs);
        std::printf("present at %dx%d (%s): blinking frame %.1f us, flicker %.1f us; bare %.1f us; "
                    "ratios %.2f and %.2f\n",
                    width, height, software ? "software" : "renderer", blink.us, whole.us, bare.us, blink.us / bare.us,
                    whole.us / bare.us);
        std::printf("  the curtain without sound: %.0f frames/s at most, the game shows 70\n", curtain);
        if (std::getenv("KAV_BENCH_X_SERVER") != nullptr) {
            std::printf("  the X server besides: blinking frame %.1f us, flicker %.1f us; bare %.1f us\n",
                        blink.server_us, whole.server_us, bare.server_us);
        }
    }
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
    present_costs(display);
    SDL_Quit();
    return 0;
}
