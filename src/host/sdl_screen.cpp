/*
 * Scales the program's picture to an SDL window in up to two steps. The first present() opens the
 * window. Each present() then asks screen_layout for the placement, has ensure_textures match the
 * textures to it, uploads the rendered pixels and draws them. targets_ decides the path: through
 * an enlarged intermediate texture, or straight from the source texture.
 */
#include "host/sdl_screen.h"

#include <algorithm>

#include "host/screen_layout.h"
#include "platform/display.h"
#include "platform/errors.h"

namespace kav {

namespace {

// Call it directly after the SDL call that failed, since SDL_GetError gives the latest error and a
// further SDL call could replace it.
[[noreturn]] void sdl_failed(const char* what) {
    throw FatalError(std::string("kavorimentas: ") + what + ": " + SDL_GetError());
}

// The largest whole multiple of 640x480 that fits the usable part of the screen, at least 1x.
void initial_size(int& width, int& height) {
    // Nine tenths of the area leaves room for the window frame. With 1920x1080 usable, 1728/640
    // and 972/480 both give 2, so the window is 1280x960; the fallback bounds give 1x.
    SDL_Rect usable{0, 0, 640, 480};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1280, 960};
    const int whole = std::max(1, std::min((usable.w * 9 / 10) / 640, (usable.h * 9 / 10) / 480));
    width = 640 * whole;
    height = 480 * whole;
}

}  // namespace

// Textures belong to the renderer and the renderer to the window, so they go in that order. Any of
// them may be null if present() never ran or open() threw midway.
SdlScreen::~SdlScreen() {
    if (intermediate_ != nullptr) SDL_DestroyTexture(intermediate_);
    if (source_ != nullptr) SDL_DestroyTexture(source_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void SdlScreen::open() {
    int width = 0, height = 0;
    initial_size(width, height);
    window_ = SDL_CreateWindow("Kavorimentas", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) sdl_failed("cannot open the window");
    SDL_SetWindowMinimumSize(window_, 320, 240);
    // No vsync: presenting must never block the program's own clock; the host limits itself
    // to one picture a refresh.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // Any renderer will do as a second choice; whether it can draw into textures is asked from it
    // below.
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) sdl_failed("cannot draw into the window");
    // Zeroed first, so a failed query leaves the flags empty and targets_ false.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    SDL_DisplayMode mode{};
    // SDL gives a negative index on error and a rate of 0 when it is unknown. Anything under 30 Hz
    // leaves refresh_period_ as it was; 60 Hz makes it 1/60 s.
    if (SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(window_), 0), &mode) == 0 &&
        mode.refresh_rate >= 30) {
        refresh_period_ = 1.0 / mode.refresh_rate;
    }
}

// Remakes a texture only when its size changes. A 320x200 picture repeated 3 by 4 needs a 960x800
// intermediate; nearest scaling into it keeps pixels sharp, and linear scaling out of it evens the
// last, possibly fractional, step.
void SdlScreen::ensure_textures(int width, int height, int repeat_x, int repeat_y) {
    if (source_ == nullptr || width != source_width_ || height != source_height_) {
        if (source_ != nullptr) SDL_DestroyTexture(source_);
        source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (source_ == nullptr) sdl_failed("cannot make the screen texture");
        SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
        source_width_ = width;
        source_height_ = height;
    }
    if (!targets_) return;
    const int iw = width * repeat_x, ih = height * repeat_y;
    if (intermediate_ == nullptr || iw != intermediate_width_ || ih != intermediate_height_) {
        if (intermediate_ != nullptr) SDL_DestroyTexture(intermediate_);
        intermediate_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, iw, ih);
        if (intermediate_ == nullptr) {
            // intermediate_ is null here, so present() must see targets_ false and draw from
            // source_.
            targets_ = false;  // draw with nearest neighbour only
            return;
        }
        SDL_SetTextureScaleMode(intermediate_, SDL_ScaleModeLinear);
        intermediate_width_ = iw;
        intermediate_height_ = ih;
    }
}

void SdlScreen::present(const Display& display) {
    if (window_ == nullptr) open();
    const int width = display.width(), height = display.height();
    int out_w = 0, out_h = 0;
    // The size in real pixels, which on a high-DPI screen is larger than the window size.
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    const ScreenLayout layout = screen_layout(out_w, out_h, width, height);
    ensure_textures(width, height, layout.repeat_x, layout.repeat_y);

    display.render(pixels_);
    // The pitch is four bytes a pixel, matching RGB888, so pixels_ must hold width * height pixels
    // of that size.
    SDL_UpdateTexture(source_, nullptr, pixels_.data(), width * 4);

    const SDL_Rect area{layout.x, layout.y, layout.width, layout.height};
    if (targets_) {
        SDL_SetRenderTarget(renderer_, intermediate_);
        SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
        // Back to the window; otherwise the clear and copy below would land in the intermediate
        // texture.
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    // Blackens the borders outside the area too, as the back buffer's contents are not kept after
    // presenting.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, targets_ ? intermediate_ : source_, nullptr, &area);
    SDL_RenderPresent(renderer_);
}

void SdlScreen::toggle_fullscreen() {
    if (window_ == nullptr) return;
    // Desktop fullscreen keeps the screen's own mode, and the next present() lays the picture out
    // for the new size.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlScreen::set_title(const char* title) {
    if (window_ != nullptr) SDL_SetWindowTitle(window_, title);
}

// SDL numbers its windows from 1, so 0 matches none before the window is open.
Uint32 SdlScreen::window_id() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }

}  // namespace kav
