/*
 * Places the emulated screen in a window, and maps window positions back to its pixels. The area
 * gets its final size first, because centring and the repeat counts are both worked out from it.
 * screen_point needs the layout made for the same source size.
 */
#include "host/screen/screen_layout.h"

#include <algorithm>
#include <cmath>

namespace kav {

namespace {

// Rounds up, so the repeated picture is never smaller than the area: 1000 over 320 gives 4, hence
// 1280.
int ceil_div(int a, int b) { return (a + b - 1) / b; }

}  // namespace

ScreenLayout screen_layout(int window_width, int window_height, int source_width, int source_height) {
    ScreenLayout layout;
    window_width = std::max(window_width, 1);
    window_height = std::max(window_height, 1);
    // The largest 4:3 area the window holds ...
    if (window_width * 3 <= window_height * 4) {
        layout.width = window_width;
        layout.height = std::max(1, window_width * 3 / 4);
    } else {
        layout.height = window_height;
        layout.width = std::max(1, window_height * 4 / 3);
    }
    // ... unless a whole multiple of 640x480 is nearly as large: then a slightly wider border
    // buys pixels of exactly equal size.
    const int whole = layout.width / 640;
    // At least nine tenths of the width must remain: 700 shrinks to 640 (6400 >= 6300), 720 stays
    // (6400 < 6480).
    if (whole >= 1 && 640 * whole * 10 >= layout.width * 9) {
        layout.width = 640 * whole;
        layout.height = 480 * whole;
    }
    layout.x = (window_width - layout.width) / 2;
    layout.y = (window_height - layout.height) / 2;
    layout.repeat_x = std::max(1, ceil_div(layout.width, std::max(source_width, 1)));
    layout.repeat_y = std::max(1, ceil_div(layout.height, std::max(source_height, 1)));
    // Both directions must fit exactly: 320x200 in 640x480 repeats 2 and 3 times, but 3 x 200 is
    // 600, so it is not whole.
    layout.whole = layout.width == layout.repeat_x * source_width && layout.height == layout.repeat_y * source_height;
    return layout;
}

std::optional<ScreenPoint> screen_point(const ScreenLayout& layout, double x, double y, int source_width,
                                        int source_height) {
    if (layout.width <= 0 || layout.height <= 0 || source_width <= 0 || source_height <= 0) return std::nullopt;
    const double u = (x - layout.x) / layout.width;
    const double v = (y - layout.y) / layout.height;
    // Put as a negation so that NaN, which fails every comparison, also gives none.
    if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) return std::nullopt;
    return ScreenPoint{std::min(source_width - 1, static_cast<int>(std::floor(u * source_width))),
                       std::min(source_height - 1, static_cast<int>(std::floor(v * source_height)))};
}

}  // namespace kav
