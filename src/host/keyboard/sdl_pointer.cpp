/*
 * Turns a left click or a finger press into a pixel of the emulated screen in three steps: window
 * coordinates, then output pixels, then the picture's layout within them. The size is asked for on
 * each press, so a resized window needs no stored state.
 */
#include "host/keyboard/sdl_pointer.h"

namespace kav {

std::optional<ScreenPoint> pointer_press(const SDL_Event& event, int screen_width, int screen_height) {
    Uint32 window_id = 0;
    double x = 0;
    double y = 0;
    bool fraction = false;
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT &&
        event.button.which != SDL_TOUCH_MOUSEID) {
        window_id = event.button.windowID;
        x = event.button.x;
        y = event.button.y;
    } else if (event.type == SDL_FINGERDOWN) {
        window_id = event.tfinger.windowID;
        x = event.tfinger.x;
        y = event.tfinger.y;
        fraction = true;
    } else {
        return std::nullopt;
    }
    SDL_Window* window = SDL_GetWindowFromID(window_id);
    if (window == nullptr) return std::nullopt;
    // The picture is laid out in the window's pixels (the renderer's, with a graphics card),
    // which on a high-density screen are more than the window's coordinates.
    int window_w = 0, window_h = 0, out_w = 0, out_h = 0;
    SDL_GetWindowSize(window, &window_w, &window_h);
    if (SDL_Renderer* renderer = SDL_GetRenderer(window)) {
        if (SDL_GetRendererOutputSize(renderer, &out_w, &out_h) != 0) return std::nullopt;
    } else {
        SDL_GetWindowSizeInPixels(window, &out_w, &out_h);
    }
    // Both window sizes are divisors below, so zero must not get past here.
    if (window_w <= 0 || window_h <= 0 || out_w <= 0 || out_h <= 0) return std::nullopt;
    // A touch at 0.5 in a window 1280 wide becomes 640, the same unit as a click.
    if (fraction) {
        x *= window_w;
        y *= window_h;
    }
    const ScreenLayout layout = screen_layout(out_w, out_h, screen_width, screen_height);
    // With 2560 output pixels across those 1280, 640 becomes 1280.
    return screen_point(layout, x * out_w / window_w, y * out_h / window_h, screen_width, screen_height);
}

}  // namespace kav
