#pragma once
// A made-up font and small helpers for looking at the screen in tests.

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"

namespace kav::testing {

// Every glyph is empty except 'H': the left half of the cell on even rows, the right half
// on odd rows, so a test can tell glyph pixels from the rest of the cell in both sizes.
inline FontSet pattern_fonts() {
    FontSet fonts;
    for (auto& row : fonts.small.rows['H']) row = 0xF0;
    for (auto& row : fonts.large.rows['H']) row = 0xF0;
    for (std::size_t r = 1; r < 14; r += 2) fonts.small.rows['H'][r] = 0x0F;
    for (std::size_t r = 1; r < 16; r += 2) fonts.large.rows['H'][r] = 0x0F;
    return fonts;
}

inline bool in_pattern_glyph(int x_in_cell, int y_in_cell) {
    return (y_in_cell % 2 == 0) ? x_in_cell < 4 : x_in_cell >= 4;
}

using Points = std::set<std::pair<int, int>>;

// The pixels of page 0 that have the given attribute.
inline Points pixels_of(const Display& display, int attribute) {
    Points points;
    for (int y = 0; y < display.height(); ++y) {
        for (int x = 0; x < display.width(); ++x) {
            if (display.pixel(x, y) == attribute) points.emplace(x, y);
        }
    }
    return points;
}

struct Extent {
    int left, top, right, bottom;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

inline Extent extent_of(const Points& points) {
    Extent e{1 << 20, 1 << 20, -1, -1};
    for (const auto& [x, y] : points) {
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.top = std::min(e.top, y);
        e.bottom = std::max(e.bottom, y);
    }
    return e;
}

// A window of page 0 as text, one character per pixel: '.' for attribute 0, else the
// attribute in hexadecimal.
inline std::vector<std::string> picture_of(const Display& display, int left, int top, int width, int height) {
    std::vector<std::string> rows;
    for (int y = top; y < top + height; ++y) {
        std::string row;
        for (int x = left; x < left + width; ++x) {
            const int a = display.pixel(x, y);
            row += a == 0 ? '.' : "0123456789abcdef"[a];
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace kav::testing
