#pragma once
// The window and its picture: the emulated screen converted to a texture and drawn into a
// letterboxed 4:3 area, straight when the area is a whole multiple of the screen, with sharp
// scaling otherwise. Created on first use. Only what changed since the last present is
// converted, scaled and put out; without a graphics card the picture is drawn straight into the
// window's own image, whose black bars are painted only when its size changes.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "host/screen/screen_layout.h"
#include "host/screen/sharp_scaler.h"
#include "platform/display_changes.h"

namespace kav {

class Display;

class SdlScreen {
public:
    SdlScreen() = default;
    ~SdlScreen();
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    bool is_open() const { return window_ != nullptr; }
    // Opens the window if needed, converts what has changed of `display` and presents it.
    void present(const Display& display);
    // The next present draws everything (the window was uncovered or resized).
    void redraw_all() { redraw_all_ = true; }
    void toggle_fullscreen();
    void set_title(const char* title);
    Uint32 window_id() const;
    // Seconds between two refreshes of the screen the window is on.
    double refresh_period() const { return refresh_period_; }

private:
    void open();
    void create_renderer();
    // The repeated picture is made only for an area that is not a whole multiple.
    void ensure_textures(int width, int height, int repeat_x, int repeat_y, bool whole);
    // Without a graphics card the sharp scaling is done in one pass here, straight into the
    // window's image, and only the changed part of that is put to the X server.
    void present_on_surface(const Display& display, ScreenArea changed);
    void take_attributes(const Display& display, ScreenArea changed);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* source_ = nullptr;        // the emulated screen, one texel a pixel
    SDL_Texture* intermediate_ = nullptr;  // each pixel repeated to a whole multiple
    int source_width_ = 0, source_height_ = 0;
    int intermediate_width_ = 0, intermediate_height_ = 0;
    bool targets_ = false;                 // the renderer can draw into textures
    bool software_ = false;                // the renderer draws on the processor
    std::optional<SharpScaler> scaler_;
    int scaled_key_[10] = {};
    SDL_Surface* surface_ = nullptr;       // the window's image last drawn into
    std::vector<std::uint32_t> scaled_;    // the area, when the image's format is not 0xRRGGBB
    ShownScreen shown_;
    bool redraw_all_ = true;
    double refresh_period_ = 1.0 / 60.0;
    std::vector<std::uint32_t> pixels_;    // the screen converted, for the texture
    std::vector<std::uint8_t> attributes_; // the screen's attributes, for the scaling
    bool attributes_taken_ = false;        // attributes_ holds all of the screen as last presented
};

}  // namespace kav
