#pragma once
// The inside of Display, shared by its source files (modes and colours, text, drawing).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"

namespace kav {

struct TextCell {
    std::uint8_t character = ' ';
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
};

struct ModeGeometry {
    int width;        // pixels (the text mode: its 640x400 rendering)
    int height;
    int rows;         // text rows of 80 columns
    int cell_height;  // pixel rows of one character cell
    int pages;        // graphics pages (0 for the text mode)
};

ModeGeometry geometry_of(ScreenMode mode);

inline constexpr int text_columns = 80;
inline constexpr int colour_count = 16;

inline bool valid_colour(int colour) { return colour >= 0 && colour < colour_count; }

struct Display::State {
    FontSet fonts;
    ScreenMode mode = ScreenMode::text;
    ModeGeometry geometry = geometry_of(ScreenMode::text);
    std::array<std::vector<std::uint8_t>, 2> pages;  // attributes, row by row
    std::vector<TextCell> cells;                      // the text mode's screen
    std::array<std::int32_t, colour_count> palette{};
    int foreground = 7;
    int background = 0;  // of later text in the text mode
    int row = 1;
    int column = 1;
    std::uint64_t generation = 0;
    std::vector<std::uint8_t> fill_visited;  // kept between flood fills to spare allocations

    void changed() { ++generation; }
    bool graphics() const { return mode != ScreenMode::text; }
    bool on_screen(int x, int y) const { return x >= 0 && y >= 0 && x < geometry.width && y < geometry.height; }
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(geometry.width) + static_cast<std::size_t>(x);
    }
    std::uint8_t& at(int x, int y) { return pages[0][index(x, y)]; }
    std::uint8_t at(int x, int y) const { return pages[0][index(x, y)]; }
    // Sets a pixel of page 0 if it is on the screen.
    void plot(int x, int y, int colour) {
        if (!on_screen(x, y)) return;
        std::uint8_t& pixel = at(x, y);
        if (pixel == colour) return;
        pixel = static_cast<std::uint8_t>(colour);
        changed();
    }
    void horizontal_run(int x1, int x2, int y, int colour);

    void enter_mode(ScreenMode new_mode);
    // The colours the 16 attributes show now, as 0xRRGGBB.
    std::array<std::uint32_t, colour_count> colours() const;
    // The cells that `area` (on the screen) touches, whole.
    // The part of `area` on the screen, empty when none is.
    ScreenArea clipped(ScreenArea area) const;
    // Each pixel as `shown(attribute)` gives it.
    template <class Pixel, class Shown>
    void render_text(Pixel* out, int pitch, ScreenArea area, Shown shown) const;
    void set_palette(int attribute, std::int32_t value);

    // Text output.
    void put_character(std::uint8_t character);
    void paint_cell(int row, int column, std::uint8_t character);
    void new_line();
    void scroll_up();
    std::string print(std::string_view cp437, bool line_end);
};

}  // namespace kav
