#pragma once
// The colours of the three screen modes: default palettes, valid values, and their RGB form.

#include <array>
#include <cstdint>

#include "platform/screen_mode.h"

namespace kav {

struct Rgb63 {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The standard 16 PC colours on the 0-63 scale.
Rgb63 standard_colour(int attribute);
// The palette value an attribute has after set_screen_mode in that mode.
std::int32_t default_palette_value(ScreenMode mode, int attribute);
// Whether the mode's set_palette accepts the value.
bool valid_palette_value(ScreenMode mode, std::int32_t value);
// The colour a palette value shows in the mode (the text mode has no palette: standard colours).
Rgb63 palette_colour(ScreenMode mode, std::int32_t value);
// 0xRRGGBB with each 0-63 component scaled as (v * 255 + 31) / 63.
std::uint32_t to_rgb888(Rgb63 colour);

}  // namespace kav
