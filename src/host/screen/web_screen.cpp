/*
 * Turns the display's changed area into opaque page pixels and passes them to the browser, both at
 * screen size and scaled to the page. WebScreen::present writes into the buffer that
 * PageView::screen returns, then calls show with the same rectangle. The view outlives a WebScreen
 * because page_view holds it in a static, so a resize can redraw the last picture from it.
 */
#include "host/screen/web_screen.h"

#include <array>

#include "host/browser/browser.h"
#include "host/screen/screen_layout.h"
#include "platform/display.h"

namespace kav {

namespace {

// Widening before multiplying keeps large sizes from overflowing int. With x = 0 and y = height it
// gives the pixel count of a whole buffer.
std::size_t at(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

}  // namespace

PageView& page_view() {
    static PageView view;
    return view;
}

std::vector<std::uint32_t>& PageView::screen(int width, int height) {
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        // The scaler and view still fit the old size, so the next show must go through place
        // before using them.
        placed_ = false;
        screen_.assign(at(0, height, width), 0xFF000000);
    }
    return screen_;
}

// A screen of another size is placed anew, and so shown whole.
void PageView::show(ScreenArea changed) {
    if (!placed_) {
        place();
        return;
    }
    // The pixels are all opaque, and the scaling keeps their alpha, seams included.
    const ScreenArea drawn = scaler_->scale_area(screen_.data(), view_.data(), view_width_, changed);
    kav_present(reinterpret_cast<const std::uint8_t*>(screen_.data()), width_, height_, changed.x, changed.y,
                changed.width, changed.height, reinterpret_cast<const std::uint8_t*>(view_.data()), drawn.x, drawn.y,
                drawn.width, drawn.height);
}

void PageView::place() {
    // Before the first screen there is nothing to place; placed_ stays false.
    if (width_ <= 0 || height_ <= 0) return;
    int page_width = 0;
    int page_height = 0;
    double pixel_ratio = 1;
    kav_viewport(&page_width, &page_height, &pixel_ratio);
    const ScreenLayout layout = screen_layout(page_width, page_height, width_, height_);
    kav_place_screen(layout.x, layout.y, layout.width, layout.height, pixel_ratio);
    scaler_.emplace(width_, height_, layout.repeat_x, layout.repeat_y, layout.width, layout.height);
    view_width_ = layout.width;
    view_.assign(at(0, layout.height, layout.width), 0xFF000000);
    // Must be set before show, which would otherwise call place again without end.
    placed_ = true;
    show(ScreenArea{0, 0, width_, height_});
}

void WebScreen::text_printed(int row, int column, std::string_view utf8) {
    // The view need not end in a null character, so a string copy supplies one for c_str.
    kav_screen_text(display_ != nullptr ? display_->height() : 0, row, column, std::string(utf8).c_str());
}

// Only what changed since the last present is converted and shown.
void WebScreen::present() {
    if (display_ == nullptr) return;
    const ScreenArea changed = shown_.take_changes(*display_);
    dirty_ = false;
    if (changed.empty()) return;
    const int width = display_->width();
    const int height = display_->height();
    attributes_.resize(at(0, height, width));
    display_->render_attributes(attributes_.data(), width, changed);
    // The page's pixels are R, G, B, A in memory: each of the 16 colours is turned so once.
    std::array<std::uint32_t, 16> rgba{};
    const std::array<std::uint32_t, 16> colours = display_->colours();
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        const std::uint32_t p = colours[i];
        // Swaps red and blue and sets alpha: 0xAA5500 becomes 0xFF0055AA.
        rgba[i] = 0xFF000000 | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    }
    std::vector<std::uint32_t>& shown = page_view().screen(width, height);
    for (int y = changed.y; y < changed.y + changed.height; ++y) {
        for (int x = changed.x; x < changed.x + changed.width; ++x) {
            shown[at(x, y, width)] = rgba[attributes_[at(x, y, width)]];
        }
    }
    page_view().show(changed);
}

}  // namespace kav
