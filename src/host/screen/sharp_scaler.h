#pragma once
// Sharp scaling on the processor, for a window drawn without a graphics card: the picture as if
// each pixel were first repeated a whole number of times (nearest neighbour) and the result then
// scaled smoothly to the area, in one pass. Only the pixels at the seams between two source
// pixels are blended, so edges stay at most one pixel soft.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/display.h"

namespace kav {

class SharpScaler {
public:
    // From a source of `source_w` x `source_h` pixels, repeated `repeat_x` x `repeat_y` times,
    // to an area of `area_w` x `area_h`.
    SharpScaler(int source_w, int source_h, int repeat_x, int repeat_y, int area_w, int area_h);

    int width() const { return static_cast<int>(columns_.size()); }
    int height() const { return static_cast<int>(rows_.size()); }
    // `source`: 0xRRGGBB pixels, row by row; `out`: `pitch` pixels a row.
    void scale(const std::uint32_t* source, std::uint32_t* out, int pitch) const;
    // The same for the output pixels that sample `changed` (a rectangle of the source) only;
    // gives that rectangle of the output, empty when nothing samples it.
    ScreenArea scale_area(const std::uint32_t* source, std::uint32_t* out, int pitch, ScreenArea changed) const;
    // The same from a screen's colour indices (0-15, one byte a pixel) and its 16 colours: the
    // same pixels as from the screen converted, without converting it first, and with a
    // quarter of the memory to read.
    using Colours = std::array<std::uint32_t, 16>;
    ScreenArea scale_area(const std::uint8_t* indices, const Colours& colours, std::uint32_t* out, int pitch,
                          ScreenArea changed) const;

private:
    // One output column or row: the two source pixels it lies between, and the second's weight
    // out of 256.
    struct Tap {
        int first;
        int second;
        int weight;
    };
    // Source columns [from, to).
    struct Span {
        int from;
        int to;
    };
    // A source row scaled across, kept for the output rows that show it.
    struct ScaledRow {
        int source_row = -1;
        std::vector<std::uint32_t> pixels;
        int against = -1;          // the source row it was made from, or -1
        std::vector<Span> spans;   // where the two differ
    };
    // The pixels of a source, and the colour each stands for.
    struct RgbSource {
        using Value = std::uint32_t;
        const Value* values;
        std::uint32_t colour(Value value) const { return value; }
    };
    struct IndexSource {
        using Value = std::uint8_t;
        const Value* values;
        const Colours* colours;
        std::uint32_t colour(Value value) const { return (*colours)[value & 0x0Fu]; }
    };
    template <class Source>
    ScreenArea scale_from(const Source& source, std::uint32_t* out, int pitch, ScreenArea changed) const;
    static std::vector<Tap> taps(int source, int repeat, int area);
    // The first and one past the last output index whose taps reach into [from, to).
    static std::pair<int, int> reaching(const std::vector<Tap>& taps, int from, int to);
    template <class Value>
    const Value* source_line(const Value* source, int row) const {
        return source + static_cast<std::ptrdiff_t>(row) * source_w_;
    }
    // Output columns [left, right) of one source row, scaled across only.
    template <class Source>
    void scale_row(const Source& source, const typename Source::Value* source_row, std::uint32_t* out, int left,
                   int right) const;
    // Where two source rows differ within columns [from, to), as spans; spans only a few
    // columns apart are joined.
    template <class Value>
    static void differing_spans(const Value* a, const Value* b, int from, int to, std::vector<Span>& spans);
    // The output columns whose taps reach into `span`, within [left, right).
    std::pair<int, int> reaching_columns(Span span, int left, int right) const;

    int source_w_;
    int source_h_;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    bool stream_ = false;  // rows are streamed past the processor's caches
    // For each source column s (and one past the last): the first output column that samples s
    // or one further right, and the first that samples nothing left of s.
    std::vector<int> reach_begin_;
    std::vector<int> reach_end_;
};

}  // namespace kav
