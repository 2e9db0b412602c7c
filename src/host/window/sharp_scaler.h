#pragma once
// Sharp scaling on the processor, for a window drawn without a graphics card: the picture as if
// each pixel were first repeated a whole number of times (nearest neighbour) and the result then
// scaled smoothly to the area, in one pass. Only the pixels at the seams between two source
// pixels are blended, so edges stay at most one pixel soft.

#include <cstdint>
#include <vector>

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

private:
    // One output column or row: the two source pixels it lies between, and the second's weight
    // out of 256.
    struct Tap {
        int first;
        int second;
        int weight;
    };
    static std::vector<Tap> taps(int source, int repeat, int area);

    int source_w_;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
};

}  // namespace kav
