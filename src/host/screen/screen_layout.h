#pragma once
// Where and how large the emulated screen appears in a window: every mode fills the same 4:3
// area, letterboxed in black, a whole multiple of 640x480 when that is nearly as large.
// Sharp scaling: each pixel is first repeated a whole number of times (nearest neighbour) to an
// intermediate picture at least as large as the area, which is then scaled down smoothly; when
// the area is a whole multiple of the screen, the repeated pixels are the picture itself.

#include <optional>

namespace kav {

struct ScreenLayout {
    int x = 0, y = 0, width = 0, height = 0;  // the 4:3 area in the window, in window pixels
    int repeat_x = 1, repeat_y = 1;           // whole-number enlargement of the intermediate picture
    bool whole = false;                       // the area is exactly that enlargement: drawn straight
};

ScreenLayout screen_layout(int window_width, int window_height, int source_width, int source_height);

struct ScreenPoint {
    int x = 0, y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The screen pixel shown at (x, y) of the window (in the layout's window pixels, fractions
// allowed, as touch screens give them); none in the black border around the area.
std::optional<ScreenPoint> screen_point(const ScreenLayout& layout, double x, double y, int source_width,
                                        int source_height);

}  // namespace kav
