#pragma once
// What has changed on the screen since a host last showed it, so that the host converts,
// scales and puts out only that. Each host keeps its own ShownScreen; the display itself keeps
// no record of who has seen what.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/display.h"

namespace kav {

class ShownScreen {
public:
    // The smallest rectangle holding every pixel whose colour differs from the screen as it was
    // at the last take: the whole screen at the first take, after a change of mode or forget().
    // A palette change counts for the pixels of the attributes whose colour it changed. Then
    // remembers the screen as it is now.
    ScreenArea take_changes(const Display& display);
    // The next take gives the whole screen (the host has lost what it showed).
    void forget() { valid_ = false; }

private:
    ScreenArea graphics_changes(const Display& display);
    ScreenArea text_changes(const Display& display);
    void remember(const Display& display);

    bool valid_ = false;
    ScreenMode mode_ = ScreenMode::text;
    std::array<std::uint32_t, 16> colours_{};
    std::vector<std::uint8_t> page_;   // attributes of page 0, or the text cells (character, colours)
};

}  // namespace kav
