#include "host/screen/sdl_screen.h"

#include <algorithm>

#include "host/screen/screen_layout.h"
#include "host/screen/software_rendering.h"
#include "platform/display.h"
#include "platform/errors.h"

namespace kav {

namespace {

[[noreturn]] void sdl_failed(const char* what) {
    throw FatalError(program_message(what + std::string(": ") + SDL_GetError()));
}

// The largest whole multiple of 640x480 that fits the usable part of the screen, at least 1x.
void initial_size(int& width, int& height) {
    SDL_Rect usable{0, 0, 640, 480};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1280, 960};
    const int whole = std::max(1, std::min((usable.w * 9 / 10) / 640, (usable.h * 9 / 10) / 480));
    width = 640 * whole;
    height = 480 * whole;
}

}  // namespace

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
    create_renderer();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // On the processor the window's own image is drawn into directly: the renderer would redo
    // and put out the whole window for every picture.
    if (software_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(window_), 0), &mode) == 0 &&
        mode.refresh_rate >= 30) {
        refresh_period_ = 1.0 / mode.refresh_rate;
    }
}

// No vsync: presenting must never block the program's own clock; the host limits itself to one
// picture a refresh. A renderer the player chose through SDL's own settings is left as SDL picks it.
void SdlScreen::create_renderer() {
    const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr ||
                        SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION) != nullptr;
    bool software = !chosen && !display_renders_directly(window_);
    if (!software) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (renderer_ != nullptr && !chosen && uses_opengl(renderer_) && software_opengl()) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            software = true;
        }
    }
    if (software) {
        // The window's own image, put to the X server through shared memory, not a texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) sdl_failed("cannot draw into the window");
}

void SdlScreen::ensure_textures(int width, int height, int repeat_x, int repeat_y, bool whole) {
    if (source_ == nullptr || width != source_width_ || height != source_height_) {
        if (source_ != nullptr) SDL_DestroyTexture(source_);
        source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (source_ == nullptr) sdl_failed("cannot make the screen texture");
        SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
        source_width_ = width;
        source_height_ = height;
    }
    if (!targets_ || software_ || whole || (repeat_x == 1 && repeat_y == 1)) return;
    const int iw = width * repeat_x, ih = height * repeat_y;
    if (intermediate_ == nullptr || iw != intermediate_width_ || ih != intermediate_height_) {
        if (intermediate_ != nullptr) SDL_DestroyTexture(intermediate_);
        intermediate_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, iw, ih);
        if (intermediate_ == nullptr) {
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
    ScreenArea changed = shown_.take_changes(display);
    if (software_) {
        present_on_surface(display, changed);
        return;
    }
    display.render(pixels_, changed);
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    const ScreenLayout layout = screen_layout(out_w, out_h, width, height);
    SDL_Texture* before = source_;
    ensure_textures(width, height, layout.repeat_x, layout.repeat_y, layout.whole);
    if (source_ != before) changed = {0, 0, width, height};
    if (changed.empty() && !redraw_all_) return;
    redraw_all_ = false;
    if (!changed.empty()) {
        const SDL_Rect rect{changed.x, changed.y, changed.width, changed.height};
        SDL_UpdateTexture(source_, &rect, pixels_.data() + static_cast<std::ptrdiff_t>(changed.y) * width + changed.x,
                          width * 4);
    }

    // A graphics card redraws the whole window for every frame it shows (what a swapped buffer
    // held before is undefined), which costs it little: the texture upload above is the part
    // that grows with the picture.
    const SDL_Rect area{layout.x, layout.y, layout.width, layout.height};
    // A whole multiple is the source drawn straight, each pixel repeated; any other size goes
    // through the repeated picture first and is then scaled down smoothly.
    const bool sharp = !layout.whole && targets_ && intermediate_ != nullptr;
    // Shrunk below 1x, the source itself is the repeated picture and is scaled down smoothly.
    const bool shrunk = !layout.whole && targets_ && layout.repeat_x == 1 && layout.repeat_y == 1;
    SDL_SetTextureScaleMode(source_, shrunk ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (sharp) {
        SDL_SetRenderTarget(renderer_, intermediate_);
        SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    // The black bars, where the area leaves any.
    if (layout.width < out_w || layout.height < out_h) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderCopy(renderer_, sharp ? intermediate_ : source_, nullptr, &area);
    SDL_RenderPresent(renderer_);
}

// The picture the scaling reads: after a present that converted the screen straight into the
// window's image, it is taken whole again.
void SdlScreen::take_attributes(const Display& display, ScreenArea changed) {
    const std::size_t size = static_cast<std::size_t>(display.width()) * static_cast<std::size_t>(display.height());
    if (!attributes_taken_ || attributes_.size() != size) changed = {0, 0, display.width(), display.height()};
    attributes_.resize(size);
    display.render_attributes(attributes_.data(), display.width(), changed);
    attributes_taken_ = true;
}

void SdlScreen::present_on_surface(const Display& display, ScreenArea changed) {
    const int width = display.width(), height = display.height();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) sdl_failed("cannot draw into the window");
    const ScreenLayout layout = screen_layout(surface->w, surface->h, width, height);
    const int key[10] = {width, height, layout.repeat_x, layout.repeat_y, layout.width,
                         layout.height, layout.x, layout.y, surface->w, surface->h};
    const bool new_size = !scaler_ || !std::equal(std::begin(key), std::end(key), std::begin(scaled_key_));
    if (new_size) {
        scaler_.emplace(width, height, layout.repeat_x, layout.repeat_y, layout.width, layout.height);
        std::copy(std::begin(key), std::end(key), std::begin(scaled_key_));
    }
    // A new image (SDL makes one whenever the window's size changes) or an uncovered window
    // is drawn whole, its black bars with it.
    const bool whole = new_size || surface != surface_ || redraw_all_;
    surface_ = surface;
    redraw_all_ = false;
    if (whole) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        changed = {0, 0, width, height};
    }
    if (changed.empty()) return;

    const bool direct = (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                         surface->format->format == SDL_PIXELFORMAT_ARGB8888) &&
                        !SDL_MUSTLOCK(surface);
    auto* image = static_cast<std::uint8_t*>(surface->pixels);
    ScreenArea out;
    if (direct) {
        auto* area = reinterpret_cast<std::uint32_t*>(image + static_cast<std::ptrdiff_t>(layout.y) * surface->pitch) +
                     layout.x;
        if (layout.width == width && layout.height == height) {
            // The screen at its own size: converted straight into the image, nothing to scale.
            display.render(area, surface->pitch / 4, changed);
            attributes_taken_ = false;
            out = changed;
        } else {
            take_attributes(display, changed);
            out = scaler_->scale_area(attributes_.data(), display.colours(), area, surface->pitch / 4, changed);
        }
    } else {
        take_attributes(display, changed);
        // Another pixel format: scaled apart first, then converted into the image.
        scaled_.resize(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height));
        out = scaler_->scale_area(attributes_.data(), display.colours(), scaled_.data(), layout.width, changed);
        if (!out.empty()) {
            if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) sdl_failed("cannot draw into the window");
            image = static_cast<std::uint8_t*>(surface->pixels);
            const int bytes = surface->format->BytesPerPixel;
            SDL_ConvertPixels(out.width, out.height, SDL_PIXELFORMAT_RGB888,
                              scaled_.data() + static_cast<std::ptrdiff_t>(out.y) * layout.width + out.x,
                              layout.width * 4, surface->format->format,
                              image + static_cast<std::ptrdiff_t>(layout.y + out.y) * surface->pitch +
                                  static_cast<std::ptrdiff_t>(layout.x + out.x) * bytes,
                              surface->pitch);
            if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        }
    }
    if (whole) {
        SDL_UpdateWindowSurface(window_);
        return;
    }
    if (out.empty()) return;
    SDL_Rect put{layout.x + out.x, layout.y + out.y, out.width, out.height};
    // Rows as wide as the area go out as whole rows of the image, bars and all (black already):
    // the X server copies whole rows of its image in one piece, for a third less of its time.
    if (out.width == layout.width) put = {0, put.y, surface->w, put.h};
    SDL_UpdateWindowSurfaceRects(window_, &put, 1);
}

void SdlScreen::toggle_fullscreen() {
    if (window_ == nullptr) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlScreen::set_title(const char* title) {
    if (window_ != nullptr) SDL_SetWindowTitle(window_, title);
}

Uint32 SdlScreen::window_id() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }

}  // namespace kav
