#include "host/screen/web_screen.h"

#include "host/screen/screen_layout.h"
#include "host/browser/browser.h"
#include "platform/display.h"

namespace kav {

void WebScreen::text_printed(int row, int column, std::string_view utf8) {
    kav_screen_text(display_ != nullptr ? display_->height() : 0, row, column, std::string(utf8).c_str());
}

// Only what changed since the last present is converted and put onto the canvas.
void WebScreen::present() {
    if (display_ == nullptr) return;
    const ScreenArea changed = shown_.take_changes(*display_);
    dirty_ = false;
    if (changed.empty()) return;
    const int width = display_->width();
    display_->render(rgb_, changed);
    rgba_.resize(rgb_.size() * 4);
    for (int y = changed.y; y < changed.y + changed.height; ++y) {
        for (int x = changed.x; x < changed.x + changed.width; ++x) {
            const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            const std::uint32_t p = rgb_[i];
            rgba_[i * 4 + 0] = static_cast<std::uint8_t>(p >> 16);
            rgba_[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
            rgba_[i * 4 + 2] = static_cast<std::uint8_t>(p);
            rgba_[i * 4 + 3] = 0xFF;
        }
    }
    kav_present(rgba_.data(), width, display_->height(), changed.x, changed.y, changed.width, changed.height);
    if (display_->width() != shown_width_ || display_->height() != shown_height_) {
        shown_width_ = display_->width();
        shown_height_ = display_->height();
        place_screen(shown_width_, shown_height_);
    }
}

void WebScreen::page_resized() {
    if (shown_width_ > 0) place_screen(shown_width_, shown_height_);
}

void place_screen(int width, int height) {
    int page_width = 0;
    int page_height = 0;
    double pixel_ratio = 1;
    kav_viewport(&page_width, &page_height, &pixel_ratio);
    const ScreenLayout layout = screen_layout(page_width, page_height, width, height);
    kav_place_screen(layout.x, layout.y, layout.width, layout.height, pixel_ratio, layout.repeat_x, layout.repeat_y);
}

}  // namespace kav
