#pragma once
// The colour attributes the game draws and writes with, named after the standard PC colours
// they show after set_screen_mode. The game mode shows attribute 0 as its dark red background;
// the title mode's own scheme is in screens/title_parts.h.

namespace kav::colour {

inline constexpr int background = 0;
inline constexpr int blue = 1;
inline constexpr int green = 2;
inline constexpr int cyan = 3;
inline constexpr int red = 4;
inline constexpr int magenta = 5;
inline constexpr int brown = 6;
inline constexpr int light_grey = 7;
inline constexpr int dark_grey = 8;
inline constexpr int light_blue = 9;
inline constexpr int light_green = 10;
inline constexpr int light_cyan = 11;
inline constexpr int light_red = 12;
inline constexpr int light_magenta = 13;
inline constexpr int yellow = 14;
inline constexpr int white = 15;

}  // namespace kav::colour
