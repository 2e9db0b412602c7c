/*
 * Finds the one rectangle that encloses the differences between the current screen and a
 * remembered copy of it. take_changes picks the route: without a valid copy, or in a new mode, it
 * gives the full screen; otherwise the text mode compares cells and the graphics modes compare
 * page 0 row by row. The copy in page_, colours_ and mode_ has to match the last take, so it is
 * brought up to date before the rectangle is returned. page_ is laid out differently for text and
 * graphics, so a change of mode replaces it before anything is compared.
 */
#include "platform/display_changes.h"

#include <algorithm>
#include <cstring>

#include "platform/display_state.h"

namespace kav {

namespace {

// Grows a bounding box of changed pixels, one row's run at a time.
struct Bounds {
    int left = 0;
    int top = 0;
    int right = -1;  // inclusive; right < left: nothing yet
    int bottom = -1;

    void add(int x0, int x1, int y) {
        if (right < left) {
            left = x0;
            right = x1;
            top = bottom = y;
            return;
        }
        left = std::min(left, x0);
        right = std::max(right, x1);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // The bounds are inclusive, hence the + 1. A single changed cell at column 2, row 3 with
    // scales 8 and 16 gives {16, 48, 8, 16}.
    ScreenArea area(int scale_x = 1, int scale_y = 1) const {
        if (right < left) return {};
        return {left * scale_x, top * scale_y, (right - left + 1) * scale_x, (bottom - top + 1) * scale_y};
    }
};

}  // namespace

ScreenArea ShownScreen::take_changes(const Display& display) {
    const Display::State& s = *display.state_;
    const bool whole = !valid_ || mode_ != s.mode;
    if (whole) {
        remember(display);
        return {0, 0, s.geometry.width, s.geometry.height};
    }
    if (!s.graphics()) {
        const ScreenArea area = text_changes(display);
        remember(display);
        return area;
    }
    // The rows that changed are remembered as they are found: a small change copies little.
    const ScreenArea area = graphics_changes(display);
    // graphics_changes compares with the old colours_, so they may be replaced only after it has
    // run.
    colours_ = s.colours();
    return area;
}

// A pixel has changed when its attribute has, or when the colour its attribute shows has. Each
// row whose attributes changed is copied into the remembered page.
ScreenArea ShownScreen::graphics_changes(const Display& display) {
    const Display::State& s = *display.state_;
    const std::array<std::uint32_t, 16> colours = s.colours();
    std::array<bool, 16> recoloured{};
    bool any_recoloured = false;
    for (std::size_t a = 0; a < colours.size(); ++a) {
        recoloured[a] = colours[a] != colours_[a];
        any_recoloured = any_recoloured || recoloured[a];
    }
    const int width = s.geometry.width;
    const std::vector<std::uint8_t>& now = s.pages[0];
    const auto row_bytes = static_cast<std::size_t>(width);
    Bounds bounds;
    for (int y = 0; y < s.geometry.height; ++y) {
        const std::uint8_t* line = now.data() + s.index(0, y);
        std::uint8_t* before = page_.data() + s.index(0, y);
        // Equal attributes settle a row only while no colour has changed; after a palette change
        // the same attribute can look different.
        if (!any_recoloured && std::memcmp(line, before, row_bytes) == 0) continue;
        auto differs = [&](int x) { return line[x] != before[x] || recoloured[line[x] & 0x0F]; };
        int first = 0;
        while (first < width && !differs(first)) ++first;
        if (first == width) continue;
        // The backward scan needs no lower limit: the differing pixel at first stops it.
        int last = width - 1;
        while (!differs(last)) --last;
        bounds.add(first, last, y);
        // This has to follow both scans, which still read the old row. Rows skipped above need no
        // copy, since their attributes are already equal.
        std::memcpy(before, line, row_bytes);
    }
    return bounds.area();
}

ScreenArea ShownScreen::text_changes(const Display& display) {
    const Display::State& s = *display.state_;
    Bounds bounds;
    for (int row = 0; row < s.geometry.rows; ++row) {
        for (int column = 0; column < text_columns; ++column) {
            const std::size_t cell = static_cast<std::size_t>(row * text_columns + column);
            const TextCell& now = s.cells[cell];
            // Three bytes for each cell, in the order that remember writes them.
            const std::uint8_t* before = page_.data() + cell * 3;
            if (now.character != before[0] || now.foreground != before[1] || now.background != before[2]) {
                bounds.add(column, column, row);
            }
        }
    }
    return bounds.area(8, s.geometry.cell_height);
}

void ShownScreen::remember(const Display& display) {
    const Display::State& s = *display.state_;
    valid_ = true;
    mode_ = s.mode;
    colours_ = s.colours();
    if (s.graphics()) {
        page_ = s.pages[0];
        return;
    }
    page_.resize(s.cells.size() * 3);
    for (std::size_t i = 0; i < s.cells.size(); ++i) {
        page_[i * 3] = s.cells[i].character;
        page_[i * 3 + 1] = s.cells[i].foreground;
        page_[i * 3 + 2] = s.cells[i].background;
    }
}

}  // namespace kav
