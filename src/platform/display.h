#pragma once
// The emulated EGA/VGA screen: three modes, their pages, palettes, text grid and drawing.
// Pure model: no host, no waiting. Pc wraps it with the hot-key and presentation rules.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fonts.h"
#include "platform/picture.h"
#include "platform/screen_mode.h"

namespace kav {

// A rectangle of the visible screen, in pixels.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

class ShownScreen;

class Display {
public:
    explicit Display(FontSet fonts);

    // The text mode with its default palette, as the PC starts.
    ScreenMode mode() const;

    // Size of the visible picture a host shows: 640x350, 640x480, or 640x400 for the text mode.
    int width() const;
    int height() const;
    // The visible screen as 0xRRGGBB pixels, row by row (width() x height()), each 0-63
    // component scaled as (v * 255 + 31) / 63.
    void render(std::vector<std::uint32_t>& rgb) const;
    // The same for the pixels of `area` only (clipped to the screen): `rgb` is the whole
    // picture, sized as render() sizes it, and keeps its other pixels.
    void render(std::vector<std::uint32_t>& rgb, ScreenArea area) const;
    // The same into rows of `pitch` pixels (at least width()), such as a window's own image.
    void render(std::uint32_t* rgb, int pitch, ScreenArea area) const;
    // The visible screen as the attribute (0-15) each pixel shows, one byte a pixel, for the
    // pixels of `area` only, into rows of `pitch` bytes; with colours(), what render() gives.
    void render_attributes(std::uint8_t* out, int pitch, ScreenArea area) const;
    // The 0xRRGGBB colour each attribute shows now.
    std::array<std::uint32_t, 16> colours() const;
    // Grows with every change that can alter what render() gives.
    std::uint64_t generation() const;

    void set_screen_mode(ScreenMode mode);
    void set_palette(int attribute, std::int32_t value);
    void reset_palette();
    std::int32_t palette(int attribute) const;
    void set_text_colour(int foreground);
    void set_text_colour(int foreground, int background);
    int text_colour() const;
    void locate(int row, int column);
    void locate(int column);
    int cursor_row() const;
    int cursor_column() const;
    // Text is code page 437. Text written in the text mode is also returned as UTF-8
    // (with "\n" for a line end) so that it can go to the console.
    std::string print_text(std::string_view cp437, bool line_end);
    std::string print_number(int n, bool line_end);
    std::string print_formatted(std::string_view picture, int n);
    void draw_line(int x1, int y1, int x2, int y2, int colour);
    void draw_box(int x1, int y1, int x2, int y2, int colour);
    void fill_box(int x1, int y1, int x2, int y2, int colour);
    void draw_circle(int x, int y, int r, int colour);
    void flood_fill(int x, int y, int paint, int border);
    void copy_page(int from, int to);
    // Throws FatalError("Unzulässiger Funktionsaufruf") when the picture would leave the screen.
    void put_image(int x, int y, const PictureStore& store);
    void clear_screen();

    // For tests and shots: attribute of a pixel of page 0 in a graphics mode.
    int pixel(int x, int y) const;
    // For tests: the character and attribute of a text-mode cell (row, column from 1).
    std::uint8_t text_char(int row, int column) const;

private:
    friend class ShownScreen;
    struct State;
    std::unique_ptr<State> state_;
public:
    ~Display();
    Display(Display&&) noexcept;
    Display& operator=(Display&&) noexcept;
};

// The texts that print_number and print_formatted print.
std::string number_form(int n);
std::string formatted_text(std::string_view picture, int n);

}  // namespace kav
