// The window's image without a graphics card, read straight from SDL: after every present it is
// the whole screen sharply scaled into its area with black bars, whether the screen is converted
// straight into the image (the game screen at its own size) or scaled, and whether the present
// drew everything or only a change.

#include "host/screen/sdl_screen.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/screen/screen_layout.h"
#include "host/screen/sharp_scaler.h"
#include "platform/display.h"

namespace kav {
namespace {

class SdlScreenImage : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // SDL's own software renderer into the window's own image, as the window has it without
        // a graphics card; no OpenGL loaded behind the image.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        SDL_Quit();
        for (const char* hint : {SDL_HINT_VIDEODRIVER, SDL_HINT_RENDER_DRIVER, SDL_HINT_FRAMEBUFFER_ACCELERATION}) {
            SDL_ResetHint(hint);
        }
    }

    void resize(SdlScreen& screen, int width, int height) {
        SDL_SetWindowSize(SDL_GetWindowFromID(screen.window_id()), width, height);
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
    }

    // Where the image differs from the whole screen scaled into it, or "" when it does not.
    static std::string difference(const Display& display, const SdlScreen& screen) {
        SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(screen.window_id()));
        if (surface == nullptr || surface->format->BytesPerPixel != 4) return "no image of 32-bit pixels";
        std::vector<std::uint32_t> rgb;
        display.render(rgb);
        const ScreenLayout layout = screen_layout(surface->w, surface->h, display.width(), display.height());
        std::vector<std::uint32_t> expected(static_cast<std::size_t>(surface->w * surface->h), 0);
        SharpScaler(display.width(), display.height(), layout.repeat_x, layout.repeat_y, layout.width, layout.height)
            .scale(rgb.data(), expected.data() + layout.y * surface->w + layout.x, surface->w);
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                    static_cast<std::ptrdiff_t>(y) * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                if ((row[x] & 0xFFFFFF) != expected[static_cast<std::size_t>(y * surface->w + x)]) {
                    return "pixel " + std::to_string(x) + "," + std::to_string(y) + " of " +
                           std::to_string(surface->w) + "x" + std::to_string(surface->h);
                }
            }
        }
        return "";
    }
};

TEST_F(SdlScreenImage, IsTheWholeScreenScaledAfterEveryPresent) {
    Display display{FontSet{}};
    SdlScreen screen;
    std::mt19937 random(3);
    auto any = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    struct Step {
        ScreenMode mode;
        int window_w, window_h;
    };
    for (const Step step : {Step{ScreenMode::game, 640, 480}, Step{ScreenMode::game, 1000, 700},
                            Step{ScreenMode::title, 640, 480}, Step{ScreenMode::game, 640, 480},
                            Step{ScreenMode::title, 900, 800}}) {
        if (display.mode() != step.mode) display.set_screen_mode(step.mode);
        for (int box = 0; box < 40; ++box) display.fill_box(any(640), any(480), any(640), any(480), any(16));
        screen.present(display);
        resize(screen, step.window_w, step.window_h);
        screen.redraw_all();
        screen.present(display);
        const SDL_Surface* image = SDL_GetWindowSurface(SDL_GetWindowFromID(screen.window_id()));
        ASSERT_TRUE(image != nullptr && image->w == step.window_w && image->h == step.window_h);
        ASSERT_EQ(difference(display, screen), "") << step.window_w << "x" << step.window_h << ", drawn whole";
        for (int change = 0; change < 5; ++change) {
            display.draw_box(any(640), any(480), any(640), any(480), any(16));
            screen.present(display);
            ASSERT_EQ(difference(display, screen), "") << step.window_w << "x" << step.window_h << ", change " << change;
        }
    }
}

}  // namespace
}  // namespace kav
