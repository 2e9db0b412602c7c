#include "host/screen/sharp_scaler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "host/screen/row_stores.h"

namespace kav {

namespace {

// The top byte is the first pixel's: 0 in the window's pixels, the opaque alpha in the page's,
// where the two pixels always share it.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, int weight) {
    if (weight == 0 || a == b) return a;
    const auto w = static_cast<std::uint32_t>(weight);
    const std::uint32_t rb = (((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
    const std::uint32_t g = (((a & 0x00FF00) * (256 - w) + (b & 0x00FF00) * w) >> 8) & 0x00FF00;
    return (a & 0xFF000000) | rb | g;
}

// A seam row: `count` pixels of two rows blended, each channel on its own, which is what blend()
// works out for every pixel (the top byte, the same in both, stays as it is; two equal pixels and
// weight 0 give the first). A channel's sum is at most 255 x 256, so 16 bits hold it, and a
// block of 16 bytes at a time is what the compiler does in a few vector instructions.
void blend_rows(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t* out, std::size_t count,
                int weight) {
    const auto* a = reinterpret_cast<const std::uint8_t*>(upper);
    const auto* b = reinterpret_cast<const std::uint8_t*>(lower);
    auto* line = reinterpret_cast<std::uint8_t*>(out);
    const auto w = static_cast<std::uint16_t>(weight);
    const auto v = static_cast<std::uint16_t>(256 - weight);
    const auto channel = [w, v](std::uint8_t first, std::uint8_t second) {
        return static_cast<std::uint8_t>(static_cast<std::uint16_t>(first * v + second * w) >> 8);
    };
    const std::size_t bytes = count * sizeof *out;
    std::size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        std::uint8_t block[16];
        for (std::size_t k = 0; k < 16; ++k) block[k] = channel(a[i + k], b[i + k]);
        std::memcpy(line + i, block, sizeof block);
    }
    for (; i < bytes; ++i) line[i] = channel(a[i], b[i]);
}

}  // namespace

SharpScaler::SharpScaler(int source_w, int source_h, int repeat_x, int repeat_y, int area_w, int area_h)
    : source_w_(source_w), source_h_(source_h), columns_(taps(source_w, repeat_x, area_w)), rows_(taps(source_h, repeat_y, area_h)) {
    // Larger than a processor's last cache holds (4K and up): the rows are streamed past it.
    constexpr std::size_t streamed_bytes = 16u << 20;
    stream_ = columns_.size() * rows_.size() * sizeof(std::uint32_t) > streamed_bytes;
    // The taps grow with the output column, so one pass finds each table.
    reach_begin_.resize(static_cast<std::size_t>(std::max(source_w, 0)) + 1);
    reach_end_.resize(reach_begin_.size());
    std::size_t begin = 0, end = 0;
    for (int s = 0; s <= source_w; ++s) {
        while (begin < columns_.size() && columns_[begin].second < s) ++begin;
        while (end < columns_.size() && columns_[end].first < s) ++end;
        reach_begin_[static_cast<std::size_t>(s)] = static_cast<int>(begin);
        reach_end_[static_cast<std::size_t>(s)] = static_cast<int>(end);
    }
}

// Output pixel i samples the repeated picture at its centre, between two of its pixels, as a
// smooth scaler does; each of those is the source pixel it repeats.
std::vector<SharpScaler::Tap> SharpScaler::taps(int source, int repeat, int area) {
    std::vector<Tap> result(static_cast<std::size_t>(std::max(area, 0)));
    const int repeated = source * repeat;
    for (int i = 0; i < area; ++i) {
        const double at = (i + 0.5) * repeated / area - 0.5;
        const double below = std::floor(at);
        const int first = std::clamp(static_cast<int>(below), 0, repeated - 1);
        const int second = std::clamp(static_cast<int>(below) + 1, 0, repeated - 1);
        Tap& tap = result[static_cast<std::size_t>(i)];
        tap.first = first / repeat;
        tap.second = second / repeat;
        tap.weight = tap.first == tap.second ? 0 : static_cast<int>(std::lround((at - below) * 256.0));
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

ScreenArea SharpScaler::scale_area(const std::uint32_t* source, std::uint32_t* out, int pitch,
                                   ScreenArea changed) const {
    return scale_from(RgbSource{source}, out, pitch, changed);
}

ScreenArea SharpScaler::scale_area(const std::uint8_t* indices, const Colours& colours, std::uint32_t* out, int pitch,
                                   ScreenArea changed) const {
    return scale_from(IndexSource{indices, &colours}, out, pitch, changed);
}

// The taps grow with the index, so the outputs reaching a span of the source are one run.
std::pair<int, int> SharpScaler::reaching(const std::vector<Tap>& taps, int from, int to) {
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

// Each output row is a source row scaled across, or a blend of two neighbouring ones at a seam.
// So each source row the area needs is scaled across once, into one of two rows kept aside, and
// every output row is a copy of one of those or a blend of both: most rows are copies, and the
// columns' weights are worked out only once a source row.
//
// Neighbouring rows of a picture are mostly alike, so a source row is scaled from the row kept
// before it: a copy, with only the columns where the two differ scaled again. A seam is its upper
// row, blended with the lower only there: elsewhere the two are the same and so is their blend.
template <class Source>
ScreenArea SharpScaler::scale_from(const Source& source, std::uint32_t* out, int pitch, ScreenArea changed) const {
    if (changed.empty()) return {};
    const auto [top, bottom] = reaching(rows_, changed.y, changed.y + changed.height);
    // Plain variables, not a structured binding: the lambda below uses them, which not every
    // compiler the project is built with allows for a binding.
    const std::pair<int, int> across = reaching(columns_, changed.x, changed.x + changed.width);
    const int left = across.first;
    const int right = across.second;
    if (top >= bottom || left >= right) return {};
    const auto span = static_cast<std::size_t>(right - left);
    // The source columns the area's columns sample.
    const int from = columns_[static_cast<std::size_t>(left)].first;
    const int to = columns_[static_cast<std::size_t>(right - 1)].second + 1;
    std::array<ScaledRow, 2> kept{ScaledRow{-1, std::vector<std::uint32_t>(span), -1, {}},
                                  ScaledRow{-1, std::vector<std::uint32_t>(span), -1, {}}};
    const auto line_of = [&](int row) { return source_line(source.values, row); };
    // The rows are needed in growing order, so the one to give up is the one further up.
    auto scaled_row = [&](int source_row) -> const ScaledRow& {
        for (const ScaledRow& row : kept) {
            if (row.source_row == source_row) return row;
        }
        const bool first_older = kept[0].source_row < kept[1].source_row;
        ScaledRow& row = first_older ? kept[0] : kept[1];
        const ScaledRow& other = first_older ? kept[1] : kept[0];
        row.source_row = source_row;
        row.against = other.source_row;
        row.spans.clear();
        if (row.against < 0) {
            scale_row(source, line_of(source_row), row.pixels.data(), left, right);
            return row;
        }
        differing_spans(line_of(source_row), line_of(row.against), from, to, row.spans);
        std::copy(other.pixels.begin(), other.pixels.end(), row.pixels.begin());
        for (const Span& differs : row.spans) {
            const auto [lo, hi] = reaching_columns(differs, left, right);
            if (lo < hi) scale_row(source, line_of(source_row), row.pixels.data() + (lo - left), lo, hi);
        }
        return row;
    };
    std::vector<Span> seam_spans;
    // Streamed rows go out whole: a seam is made aside first.
    std::vector<std::uint32_t> seam(stream_ ? span : 0);
    for (auto y = static_cast<std::size_t>(top); y < static_cast<std::size_t>(bottom); ++y) {
        const Tap& row = rows_[y];
        std::uint32_t* image_line = out + static_cast<std::ptrdiff_t>(y) * pitch + left;
        const std::uint32_t* upper = scaled_row(row.first).pixels.data();
        if (row.weight == 0) {
            store_row(image_line, upper, span, stream_);
            continue;
        }
        std::uint32_t* line = stream_ ? seam.data() : image_line;
        std::memcpy(line, upper, span * sizeof *line);
        const ScaledRow& lower_row = scaled_row(row.second);
        const std::uint32_t* lower = lower_row.pixels.data();
        const std::vector<Span>* differ = &lower_row.spans;
        if (lower_row.against != row.first) {
            seam_spans.clear();
            differing_spans(line_of(row.first), line_of(row.second), from, to, seam_spans);
            differ = &seam_spans;
        }
        for (const Span& differs : *differ) {
            const auto [lo, hi] = reaching_columns(differs, left, right);
            if (lo < hi) {
                blend_rows(upper + (lo - left), lower + (lo - left), line + (lo - left),
                           static_cast<std::size_t>(hi - lo), row.weight);
            }
        }
        if (stream_) store_row(image_line, line, span, true);
    }
    if (stream_) finish_streamed_rows();
    return {left, top, right - left, bottom - top};
}

// Compared 16 bytes at a time while the rows agree, which they mostly do.
template <class Value>
void SharpScaler::differing_spans(const Value* a, const Value* b, int from, int to, std::vector<Span>& spans) {
    constexpr int join = 8;
    constexpr int block = 16 / sizeof(Value);
    int x = from;
    while (x < to) {
        while (x + block <= to && std::memcmp(a + x, b + x, block * sizeof *a) == 0) x += block;
        while (x < to && a[x] == b[x]) ++x;
        if (x >= to) break;
        int end = x + 1;
        while (end < to && a[end] != b[end]) ++end;
        if (!spans.empty() && x - spans.back().to < join) {
            spans.back().to = end;
        } else {
            spans.push_back({x, end});
        }
        x = end;
    }
}

std::pair<int, int> SharpScaler::reaching_columns(Span span, int left, int right) const {
    return {std::max(left, reach_begin_[static_cast<std::size_t>(span.from)]),
            std::min(right, reach_end_[static_cast<std::size_t>(span.to)])};
}

// A run of equal source pixels is one colour across every output column that samples only it,
// the seams inside it included: such a stretch is filled at once, and only the seams between two
// different pixels are blended.
template <class Source>
void SharpScaler::scale_row(const Source& source, const typename Source::Value* source_row, std::uint32_t* out,
                            int left, int right) const {
    // No run needs looking at past the last source column these columns sample.
    const int last_needed = columns_[static_cast<std::size_t>(right - 1)].second;
    int x = left;
    while (x < right) {
        const Tap& column = columns_[static_cast<std::size_t>(x)];
        const auto value = source_row[column.first];
        if (source_row[column.second] != value) {
            out[x - left] = blend(source.colour(value), source.colour(source_row[column.second]), column.weight);
            ++x;
            continue;
        }
        int last = column.second;
        while (last < last_needed && source_row[last + 1] == value) ++last;
        const int end = std::min(right, reach_begin_[static_cast<std::size_t>(last) + 1]);
        std::fill(out + (x - left), out + (end - left), source.colour(value));
        x = end;
    }
}

}  // namespace kav
