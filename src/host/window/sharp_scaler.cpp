/*
 * Scales a picture by table: the constructor works out which two source pixels each output column
 * and row mixes and how strongly, and the scaling calls only read those tables. A full redraw is
 * the partial one with the whole source as the changed rectangle; the partial one first narrows
 * the work to the outputs that rectangle reaches. Pixels are mixed across columns first, then
 * between the two rows.
 */
#include "host/window/sharp_scaler.h"

#include <algorithm>
#include <cmath>

namespace kav {

namespace {

// Red and blue share one multiplication: the weights add up to 256, so blue peaks at 0xFF00 and
// cannot carry into red. White at weight 128 over black gives 255 * 128 >> 8 = 127, so 0x7F7F7F.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, int weight) {
    if (weight == 0 || a == b) return a;
    const auto w = static_cast<std::uint32_t>(weight);
    const std::uint32_t rb = (((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
    const std::uint32_t g = (((a & 0x00FF00) * (256 - w) + (b & 0x00FF00) * w) >> 8) & 0x00FF00;
    return rb | g;
}

}  // namespace

SharpScaler::SharpScaler(int source_w, int source_h, int repeat_x, int repeat_y, int area_w, int area_h)
    : source_w_(source_w), source_h_(source_h), columns_(taps(source_w, repeat_x, area_w)), rows_(taps(source_h, repeat_y, area_h)) {}

// Output pixel i samples the repeated picture at its centre, between two of its pixels, as a
// smooth scaler does; each of those is the source pixel it repeats.
std::vector<SharpScaler::Tap> SharpScaler::taps(int source, int repeat, int area) {
    std::vector<Tap> result(static_cast<std::size_t>(std::max(area, 0)));
    const int repeated = source * repeat;
    for (int i = 0; i < area; ++i) {
        // For 2 source pixels repeated twice onto 5 outputs, output 2 lies at 2.5 * 4 / 5 - 0.5 =
        // 1.5, between source pixels 0 and 1 with weight 128; output 1, at 0.7, stays inside pixel
        // 0.
        const double at = (i + 0.5) * repeated / area - 0.5;
        const double below = std::floor(at);
        // The outermost outputs can lie half a pixel outside the picture (-0.1 for output 0
        // above), so both neighbours are held at the edge.
        const int first = std::clamp(static_cast<int>(below), 0, repeated - 1);
        const int second = std::clamp(static_cast<int>(below) + 1, 0, repeated - 1);
        Tap& tap = result[static_cast<std::size_t>(i)];
        tap.first = first / repeat;
        tap.second = second / repeat;
        tap.weight = tap.first == tap.second ? 0 : static_cast<int>(std::lround((at - below) * 256.0));
        // A fraction just under 1 rounds to 256, which is the second pixel alone; stored as weight
        // 0, it takes the short way through blend.
        if (tap.weight >= 256) {
            tap.first = tap.second;
            tap.weight = 0;
        }
    }
    return result;
}

void SharpScaler::scale(const std::uint32_t* source, std::uint32_t* out, int pitch) const {
    scale_area(source, out, pitch, ScreenArea{0, 0, source_w_, source_h_});
}

// The taps grow with the index, so the outputs reaching a span of the source are one run.
std::pair<int, int> SharpScaler::reaching(const std::vector<Tap>& taps, int from, int to) {
    // An output at a seam belongs to the spans on both sides: in the example above source pixel 0
    // reaches outputs 0 to 2 and pixel 1 outputs 2 to 4.
    int first = 0;
    const int count = static_cast<int>(taps.size());
    while (first < count && std::max(taps[static_cast<std::size_t>(first)].first,
                                      taps[static_cast<std::size_t>(first)].second) < from) {
        ++first;
    }
    int last = first;
    while (last < count && std::min(taps[static_cast<std::size_t>(last)].first,
                                    taps[static_cast<std::size_t>(last)].second) < to) {
        ++last;
    }
    return {first, last};
}

ScreenArea SharpScaler::scale_area(const std::uint32_t* source, std::uint32_t* out, int pitch,
                                   ScreenArea changed) const {
    if (changed.empty()) return {};
    const auto [top, bottom] = reaching(rows_, changed.y, changed.y + changed.height);
    const auto [left, right] = reaching(columns_, changed.x, changed.x + changed.width);
    if (top >= bottom || left >= right) return {};
    for (auto y = static_cast<std::size_t>(top); y < static_cast<std::size_t>(bottom); ++y) {
        const Tap& row = rows_[y];
        const std::uint32_t* upper = source + static_cast<std::ptrdiff_t>(row.first) * source_w_;
        const std::uint32_t* lower = source + static_cast<std::ptrdiff_t>(row.second) * source_w_;
        std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * pitch;
        for (auto x = static_cast<std::size_t>(left); x < static_cast<std::size_t>(right); ++x) {
            const Tap& column = columns_[x];
            const std::uint32_t upper_pixel = blend(upper[column.first], upper[column.second], column.weight);
            const std::uint32_t lower_pixel =
                row.weight == 0 ? upper_pixel : blend(lower[column.first], lower[column.second], column.weight);
            line[x] = blend(upper_pixel, lower_pixel, row.weight);
        }
    }
    return {left, top, right - left, bottom - top};
}

}  // namespace kav
