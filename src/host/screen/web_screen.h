#pragma once
// The page's screen: the display on a canvas, only what changed since the last picture
// converted and put there, placed in its 4:3 area of the page as the window does; text printed
// on a graphics screen goes to the page's reader for players who cannot see it.

#include <cstdint>
#include <optional>
#include <vector>

#include "host/screen/sharp_scaler.h"
#include "platform/display_changes.h"
#include "platform/host.h"

namespace kav {

// What the page shows, kept from one run to the next (the last screen stays on the page): the
// screen's pixels at their own size, and the view of them in the screen's 4:3 area at the
// area's own size in device pixels, sharp scaled as the window's software path draws it. So the
// browser puts the view on the page pixel for pixel: scaled by the browser, each change of a few
// characters had it scale that part of the picture anew in its compositor.
class PageView {
public:
    // The screen's pixels (0xFFBBGGRR, which are R, G, B, A in memory) of a width x height
    // screen, for the caller to fill; what they held before stays, at the same size.
    std::vector<std::uint32_t>& screen(int width, int height);
    // Shows the part `changed` of the pixels: on the page's canvas, and scaled in the view.
    void show(ScreenArea changed);
    // The page has changed its size: places the screen last shown again, drawn whole.
    void place();

private:
    int width_ = 0;
    int height_ = 0;
    bool placed_ = false;
    std::vector<std::uint32_t> screen_;
    std::optional<SharpScaler> scaler_;
    int view_width_ = 0;
    std::vector<std::uint32_t> view_;
};

// The page's one view.
PageView& page_view();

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
    void page_resized() { page_view().place(); }

private:
    const Display* display_ = nullptr;
    bool dirty_ = true;
    ShownScreen shown_;
    std::vector<std::uint8_t> attributes_;  // the screen's, for the page's pixels
};

}  // namespace kav
