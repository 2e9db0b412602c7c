#pragma once
// The page's screen: the display on a canvas, only what changed since the last picture
// converted and put there, placed in its 4:3 area of the page as the window does; text printed
// on a graphics screen goes to the page's reader for players who cannot see it.

#include <cstdint>
#include <vector>

#include "platform/display_changes.h"
#include "platform/host.h"

namespace kav {

// Places a screen of width x height pixels in its 4:3 area of the page, as the window does.
void place_screen(int width, int height);

class WebScreen final : public HostScreen {
public:
    void attach_display(const Display& display) override { display_ = &display; }
    void screen_changed() override { dirty_ = true; }
    void text_printed(int row, int column, std::string_view utf8) override;

    // Whether the display has changed since it was last shown.
    bool dirty() const { return dirty_; }
    // Shows the screen as it is now: the end of a run leaves its last screen on the canvas.
    void present();
    // The page has changed its size: the screen is placed again.
    void page_resized();
    // The size of the screen last shown, 0 x 0 before the first.
    int shown_width() const { return shown_width_; }
    int shown_height() const { return shown_height_; }

private:
    const Display* display_ = nullptr;
    bool dirty_ = true;
    int shown_width_ = 0;
    int shown_height_ = 0;
    ShownScreen shown_;
    std::vector<std::uint32_t> rgb_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace kav
