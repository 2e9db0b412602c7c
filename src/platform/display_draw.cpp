// Drawing on page 0: lines, boxes, circles, flood fill and pictures.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/display_state.h"
#include "platform/errors.h"

namespace kav {

// Takes its ends in either order and clips them before the loop, so far-off coordinates cost no
// steps. On a screen 640 wide, the ends 700 and -5 become 0 to 639.
void Display::State::horizontal_run(int x1, int x2, int y, int colour) {
    if (y < 0 || y >= geometry.height) return;
    const int from = std::max(std::min(x1, x2), 0);
    const int to = std::min(std::max(x1, x2), geometry.width - 1);
    for (int x = from; x <= to; ++x) plot(x, y, colour);
}

// Level and upright lines are clipped and drawn directly; a slanting line is walked point by point
// with Bresenham's integer error term.
void Display::draw_line(int x1, int y1, int x2, int y2, int colour) {
    State& s = *state_;
    if (!s.graphics() || !valid_colour(colour)) return;
    const int width = s.geometry.width;
    const int height = s.geometry.height;
    // Wholly beside the screen: nothing to walk along.
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= width && x2 >= width) || (y1 >= height && y2 >= height)) {
        return;
    }
    if (y1 == y2) {
        s.horizontal_run(x1, x2, y1, colour);
        return;
    }
    if (x1 == x2) {
        for (int y = std::max(std::min(y1, y2), 0); y <= std::min(std::max(y1, y2), height - 1); ++y) s.plot(x1, y, colour);
        return;
    }
    // Always from the left end: the same pixels in either order.
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Widened before subtracting, because the difference of two int coordinates may not fit in an
    // int.
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = std::llabs(static_cast<long long>(y2) - y1);
    const int step_y = y2 < y1 ? -1 : 1;
    long long x = x1;
    long long y = y1;
    // From (0,0) to (3,1), dx = 3 and dy = 1 start the error at 2. It then goes to 1, 3 and 2
    // while the points are (0,0), (1,0), (2,1) and (3,1).
    long long error = dx - dy;
    for (;;) {
        // Points off the screen are walked but not drawn, so the visible part has the same pixels
        // as it would within the whole line.
        if (x >= 0 && y >= 0 && x < width && y < height) s.plot(static_cast<int>(x), static_cast<int>(y), colour);
        if (x == x2 && y == y2) break;
        // Taken once for both tests, so that one pass can step in x and y together for a diagonal
        // move.
        const long long twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            ++x;
        }
        if (twice < dx) {
            error += dx;
            y += step_y;
        }
    }
}

void Display::draw_box(int x1, int y1, int x2, int y2, int colour) {
    State& s = *state_;
    if (!s.graphics() || !valid_colour(colour)) return;
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2);
    const int top = std::min(y1, y2);
    const int bottom = std::max(y1, y2);
    s.horizontal_run(left, right, top, colour);
    s.horizontal_run(left, right, bottom, colour);
    // The sides leave out the top and bottom rows, which are already drawn. A box one or two rows
    // high leaves this loop empty.
    const int from = std::max(top + 1, 0);
    const int to = std::min(bottom - 1, s.geometry.height - 1);
    for (int y = from; y <= to; ++y) {
        s.plot(left, y, colour);
        s.plot(right, y, colour);
    }
}

void Display::fill_box(int x1, int y1, int x2, int y2, int colour) {
    State& s = *state_;
    if (!s.graphics() || !valid_colour(colour)) return;
    const int from = std::max(std::min(y1, y2), 0);
    const int to = std::min(std::max(y1, y2), s.geometry.height - 1);
    // Only the rows are ordered and clipped here; horizontal_run does the same for the columns.
    for (int y = from; y <= to; ++y) s.horizontal_run(x1, x2, y, colour);
}

namespace {

// The four mirror images of an outline point of a shape centred on (cx, cy).
template <typename Plot>
void plot_four(Plot& plot, long long cx, long long cy, long long x, long long y) {
    plot(cx + x, cy + y);
    plot(cx - x, cy + y);
    plot(cx + x, cy - y);
    plot(cx - x, cy - y);
}

// Midpoint circle: the true circle of the game mode.
template <typename Plot>
void midpoint_circle(Plot& plot, long long cx, long long cy, long long r) {
    // Walks one eighth of the circle, from the bottom point to the diagonal, and mirrors it. With
    // r = 3 the decision goes -2, 1, 2 and the points are (0,3), (1,3) and (2,2). With r = 0 only
    // the centre is plotted.
    long long x = 0;
    long long y = r;
    long long decision = 1 - r;
    while (x <= y) {
        plot_four(plot, cx, cy, x, y);
        // Swapping x and y mirrors the point across the diagonal, which gives the other four
        // eighths.
        plot_four(plot, cx, cy, y, x);
        if (decision < 0) {
            decision += 2 * x + 3;
        } else {
            decision += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
}

// Midpoint ellipse with radii a (horizontal) and b (vertical), decisions scaled by 4 to stay
// in integers.
template <typename Plot>
void midpoint_ellipse(Plot& plot, long long cx, long long cy, long long a, long long b) {
    // A zero radius flattens the ellipse to a straight line through the centre, or to a single
    // pixel when both are zero.
    if (a == 0 || b == 0) {
        for (long long x = -a; x <= a; ++x) plot(cx + x, cy);
        for (long long y = -b; y <= b; ++y) plot(cx, cy + y);
        return;
    }
    const long long a2 = a * a;
    const long long b2 = b * b;
    long long x = 0;
    long long y = b;
    // Four times the ellipse equation at (1, b - 1/2), the midpoint between the first two
    // candidate pixels; the factor removes the quarter that the half squared brings in.
    long long decision = 4 * b2 - 4 * a2 * b + a2;
    // While the outline is flatter than 45 degrees, x moves at each step and y only when the
    // midpoint is not inside the ellipse.
    while (b2 * x < a2 * y) {
        plot_four(plot, cx, cy, x, y);
        ++x;
        if (decision < 0) {
            // x has already moved on, and so has y in the other branch, so the increments are
            // written for the new values.
            decision += 4 * (2 * b2 * x + b2);
        } else {
            --y;
            decision += 4 * (2 * b2 * x - 2 * a2 * y + b2);
        }
    }
    // On the steep part y moves at each step instead, so the decision starts afresh at the
    // midpoint (x + 1/2, y - 1), again times four.
    decision = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        plot_four(plot, cx, cy, x, y);
        --y;
        if (decision > 0) {
            decision += 4 * (a2 - 2 * a2 * y);
        } else {
            ++x;
            decision += 4 * (2 * b2 * x - 2 * a2 * y + a2);
        }
    }
}

}  // namespace

void Display::draw_circle(int x, int y, int r, int colour) {
    State& s = *state_;
    if (!s.graphics() || !valid_colour(colour) || r < 0) return;
    // Coordinates stay 64-bit until they are known to be on the screen; narrowing them first could
    // wrap a far point into view.
    auto plot = [&s, colour](long long px, long long py) {
        if (px >= 0 && py >= 0 && px < s.geometry.width && py < s.geometry.height) {
            s.plot(static_cast<int>(px), static_cast<int>(py), colour);
        }
    };
    if (s.mode == ScreenMode::game) {
        midpoint_circle(plot, x, y, r);
    } else {
        // The title mode's pixels are taller than wide (350 lines on a 4:3 screen).
        const long long vertical = (187LL * r + 128) / 256;
        // The 128 rounds the scaled radius to the nearest integer: r = 50 gives 9478 / 256 = 37.
        midpoint_ellipse(plot, x, y, r, vertical);
    }
}

// Paints the area joined to (x, y) through horizontal and vertical neighbours, whatever colours it
// holds, up to pixels of the border colour. Starting on the border paints nothing.
void Display::flood_fill(int x, int y, int paint, int border) {
    State& s = *state_;
    if (!s.graphics() || !valid_colour(paint) || !valid_colour(border) || !s.on_screen(x, y)) return;
    if (s.at(x, y) == border) return;
    const int width = s.geometry.width;
    const int height = s.geometry.height;
    std::vector<std::uint8_t>& visited = s.fill_visited;
    // Painted pixels need not have the border colour, so without these marks the fill would keep
    // coming back to them. The marks are cleared for each fill.
    visited.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    const auto open = [&](int px, int py) { return !visited[s.index(px, py)] && s.at(px, py) != border; };

    // Scanline fill: each seed grows into its whole run, which seeds the runs above and below.
    std::vector<std::pair<int, int>> seeds{{x, y}};
    while (!seeds.empty()) {
        const auto [seed_x, seed_y] = seeds.back();
        seeds.pop_back();
        // Another run may have filled this pixel after it was put on the list.
        if (!open(seed_x, seed_y)) continue;
        int left = seed_x;
        while (left > 0 && open(left - 1, seed_y)) --left;
        int right = seed_x;
        while (right < width - 1 && open(right + 1, seed_y)) ++right;
        for (int px = left; px <= right; ++px) {
            visited[s.index(px, seed_y)] = 1;
            s.plot(px, seed_y, paint);
        }
        for (const int next_y : {seed_y - 1, seed_y + 1}) {
            if (next_y < 0 || next_y >= height) continue;
            bool in_run = false;
            for (int px = left; px <= right; ++px) {
                const bool here = open(px, next_y);
                // One seed for each unbroken stretch is enough, as the seed grows to the full run.
                // Open, open, border, open gives two seeds.
                if (here && !in_run) seeds.emplace_back(px, next_y);
                in_run = here;
            }
        }
    }
}

void Display::put_image(int x, int y, const PictureStore& store) {
    State& s = *state_;
    static const std::string refusal = "Unzulässiger Funktionsaufruf";
    const auto& bytes = store.bytes;
    const int w = store.width();
    const int h = store.height();
    const int row_bytes = store.row_bytes();
    // A store filled by other means than load_picture is held to the same rule.
    if (!store.holds_picture()) throw FatalError(refusal + " (kein Bild im Speicher)");
    // The whole picture is checked before the first plot, so a refusal leaves the page unchanged.
    // The 64-bit sums keep a large x or y from overflowing past the test.
    if (!s.graphics() || x < 0 || y < 0 || static_cast<long long>(x) + w > s.geometry.width ||
        static_cast<long long>(y) + h > s.geometry.height) {
        throw FatalError(refusal);
    }
    for (int row = 0; row < h; ++row) {
        // Pixel data starts after 4 bytes, and each row holds four planes one after another. With
        // row_bytes = 2, row 3 starts at 4 + 3 * 4 * 2 = 28.
        const std::size_t row_start = 4 + static_cast<std::size_t>(row) * 4 * static_cast<std::size_t>(row_bytes);
        for (int column = 0; column < w; ++column) {
            const std::size_t byte = static_cast<std::size_t>(column / 8);
            // The leftmost pixel is the highest bit: column 10 is bit 5 of byte 1.
            const int bit = 7 - column % 8;
            int attribute = 0;
            for (int plane = 0; plane < 4; ++plane) {
                const std::uint8_t plane_byte = bytes[row_start + static_cast<std::size_t>(plane * row_bytes) + byte];
                // Plane 0 supplies bit 0 of the attribute, so bits set in planes 0 and 2 give 5.
                attribute |= ((plane_byte >> bit) & 1) << plane;
            }
            s.plot(x + column, y + row, attribute);
        }
    }
}

}  // namespace kav
