/*
 * Keeps the state of an emulated screen and turns it into pixels on request. The setters check
 * their arguments, change State and raise its generation counter when the picture may differ, so a
 * caller can compare counters to see whether a new render is due. Rendering clips the wanted area,
 * then takes one of two paths: graphics modes read the attributes of page 0, the text mode draws
 * its cells through the large font. Colours are looked up at render time, so a palette change
 * recolours existing pixels without touching them. Entering a mode rebuilds all of this except the
 * fonts.
 */
#include "platform/display.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/display_palette.h"
#include "platform/display_state.h"

namespace kav {

// In each mode rows times cell_height gives the height: 25 x 14 = 350, 30 x 16 = 480, 25 x 16 =
// 400. The text drawing relies on that to stay inside the page.
ModeGeometry geometry_of(ScreenMode mode) {
    switch (mode) {
        case ScreenMode::title: return {640, 350, 25, 14, 2};
        case ScreenMode::game: return {640, 480, 30, 16, 1};
        case ScreenMode::text: break;
    }
    return {640, 400, 25, 16, 0};
}

// Starts the mode afresh, even when it is already the current one: picture, palette, text colours
// and cursor are all reset, and the generation always grows.
void Display::State::enter_mode(ScreenMode new_mode) {
    mode = new_mode;
    geometry = geometry_of(new_mode);
    const auto pixels = static_cast<std::size_t>(geometry.width) * static_cast<std::size_t>(geometry.height);
    for (int page = 0; page < 2; ++page) {
        // A page the mode lacks becomes an empty vector, so code must check the mode or
        // geometry.pages before indexing. The text mode has neither page, and the graphics modes
        // have no cells.
        pages[static_cast<std::size_t>(page)].assign(page < geometry.pages ? pixels : 0, 0);
    }
    cells.assign(new_mode == ScreenMode::text ? static_cast<std::size_t>(geometry.rows * text_columns) : 0, TextCell{});
    for (int attribute = 0; attribute < colour_count; ++attribute) {
        palette[static_cast<std::size_t>(attribute)] = default_palette_value(new_mode, attribute);
    }
    foreground = 15;
    background = 0;
    row = 1;
    column = 1;
    changed();
}

// Values that are refused or already set leave the generation alone, so a program that repeats the
// same palette call causes no redraw.
void Display::State::set_palette(int attribute, std::int32_t value) {
    if (!valid_colour(attribute) || !valid_palette_value(mode, value)) return;
    std::int32_t& entry = palette[static_cast<std::size_t>(attribute)];
    if (entry == value) return;
    entry = value;
    changed();
}

Display::Display(FontSet fonts) : state_(std::make_unique<State>()) {
    state_->fonts = std::move(fonts);
    state_->enter_mode(ScreenMode::text);
    // As the PC starts: light grey on black.
    state_->foreground = 7;
}

// Defined here because unique_ptr needs the complete State to delete it, and the header just
// declares that type. A moved-from Display holds no State, so it must be assigned to before its
// other methods are called.
Display::~Display() = default;
Display::Display(Display&&) noexcept = default;
Display& Display::operator=(Display&&) noexcept = default;

ScreenMode Display::mode() const { return state_->mode; }
int Display::width() const { return state_->geometry.width; }
int Display::height() const { return state_->geometry.height; }
std::uint64_t Display::generation() const { return state_->generation; }

std::array<std::uint32_t, colour_count> Display::State::colours() const {
    std::array<std::uint32_t, colour_count> result{};
    for (int attribute = 0; attribute < colour_count; ++attribute) {
        result[static_cast<std::size_t>(attribute)] =
            graphics() ? to_rgb888(palette_colour(mode, palette[static_cast<std::size_t>(attribute)]))
                       : to_rgb888(standard_colour(attribute));
    }
    return result;
}

// Intersects the area with the screen by its edges. In a 640 pixel wide mode, x = -10 with width
// 30 gives x = 0 with width 20.
ScreenArea Display::State::clipped(ScreenArea area) const {
    const int x0 = std::max(area.x, 0);
    const int y0 = std::max(area.y, 0);
    const int x1 = std::min(area.x + area.width, geometry.width);
    const int y1 = std::min(area.y + area.height, geometry.height);
    if (x0 >= x1 || y0 >= y1) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Draws every touched cell whole, so pixels beside the area are written too: x = 5 with width 10
// covers columns 0 to 1, that is pixels 0 to 15. The area must already be clipped and not empty,
// since the row and column indices come straight from it.
template <class Pixel, class Shown>
void Display::State::render_text(Pixel* rgb, int pitch, ScreenArea area, Shown shown) const {
    const ModeGeometry& g = geometry;
    const int first_row = area.y / g.cell_height;
    const int last_row = std::min(g.rows - 1, (area.y + area.height - 1) / g.cell_height);
    const int first_column = area.x / 8;
    const int last_column = std::min(text_columns - 1, (area.x + area.width - 1) / 8);
    for (int row = first_row; row <= last_row; ++row) {
        for (int column = first_column; column <= last_column; ++column) {
            const TextCell& cell = cells[static_cast<std::size_t>(row * text_columns + column)];
            const auto& glyph = fonts.large.rows[cell.character];
            for (int line = 0; line < g.cell_height; ++line) {
                Pixel* out = rgb + static_cast<std::ptrdiff_t>(row * g.cell_height + line) * pitch + column * 8;
                for (int bit = 0; bit < 8; ++bit) {
                    // Bit 7 of a glyph row is its leftmost pixel.
                    const bool ink = (glyph[static_cast<std::size_t>(line)] >> (7 - bit)) & 1;
                    out[bit] = shown(ink ? cell.foreground : cell.background);
                }
            }
        }
    }
}

void Display::render(std::vector<std::uint32_t>& rgb) const {
    render(rgb, ScreenArea{0, 0, width(), height()});
}

void Display::render(std::vector<std::uint32_t>& rgb, ScreenArea area) const {
    // With an unchanged size this keeps the old pixels, which is what lets a partial render update
    // an existing picture.
    rgb.resize(static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()));
    render(rgb.data(), width(), area);
}

// `rgb` points at the screen's top left pixel, not at the corner of `area`, and rows are addressed
// by their screen position.
void Display::render(std::uint32_t* rgb, int pitch, ScreenArea area) const {
    const State& s = *state_;
    const ScreenArea on_screen = s.clipped(area);
    if (on_screen.empty()) return;
    const int x0 = on_screen.x, y0 = on_screen.y;
    const int x1 = x0 + on_screen.width, y1 = y0 + on_screen.height;
    const std::array<std::uint32_t, colour_count> colours = s.colours();
    if (!s.graphics()) {
        s.render_text(rgb, pitch, on_screen, [&colours](std::uint8_t attribute) { return colours[attribute]; });
        return;
    }
    // Two pixels at a time, from a table of every pair of colours: half the lookups.
    std::array<std::array<std::uint32_t, 2>, colour_count * colour_count> pairs;
    // The low four bits of the index are the left pixel, the high four the right: attributes 1 and
    // 2 give 1 + 2 * 16 = 33, and pairs[33] is {colours[1], colours[2]}.
    for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i] = {colours[i % colour_count], colours[i / colour_count]};
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* attributes = s.pages[0].data() + s.index(0, y);
        std::uint32_t* out = rgb + static_cast<std::ptrdiff_t>(y) * pitch;
        int x = x0;
        // A picture's rows are mostly long runs of one colour: eight pixels of one attribute are
        // found in one comparison and filled at once, and only mixed ones are looked up.
        for (; x + 8 <= x1; x += 8) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, attributes + x, sizeof eight);
            const unsigned first = attributes[x] & 0x0Fu;
            // The multiplication repeats the first attribute in all eight bytes, so the XOR leaves
            // zero where a byte matches. The mask ignores the high four bits, as the single
            // lookups do, and byte order does not matter because every byte is tested alike.
            if (((eight ^ (first * 0x0101010101010101u)) & 0x0F0F0F0F0F0F0F0Fu) == 0) {
                std::fill_n(out + x, 8, colours[first]);
                continue;
            }
            for (int k = x; k < x + 8; k += 2) {
                const unsigned pair = (attributes[k] & 0x0Fu) | (attributes[k + 1] & 0x0Fu) << 4;
                std::memcpy(out + k, pairs[pair].data(), sizeof pairs[pair]);
            }
        }
        // The last up to seven pixels, when the width of the area is no multiple of eight.
        for (; x < x1; ++x) out[x] = colours[attributes[x] & 0x0F];
    }
}

// Takes the same clipping and the same two paths as render(), but writes the attributes
// themselves, so the palette has no part in the result.
void Display::render_attributes(std::uint8_t* out, int pitch, ScreenArea area) const {
    const State& s = *state_;
    const ScreenArea on_screen = s.clipped(area);
    if (on_screen.empty()) return;
    if (!s.graphics()) {
        s.render_text(out, pitch, on_screen, [](std::uint8_t attribute) { return attribute; });
        return;
    }
    const int x0 = on_screen.x, x1 = x0 + on_screen.width;
    for (int y = on_screen.y; y < on_screen.y + on_screen.height; ++y) {
        const std::uint8_t* attributes = s.pages[0].data() + s.index(0, y);
        std::uint8_t* line = out + static_cast<std::ptrdiff_t>(y) * pitch;
        int x = x0;
        // Eight at a time: this is a copy of the whole screen whenever a colour changes.
        for (; x + 8 <= x1; x += 8) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, attributes + x, sizeof eight);
            eight &= 0x0F0F0F0F0F0F0F0Fu;
            std::memcpy(line + x, &eight, sizeof eight);
        }
        for (; x < x1; ++x) line[x] = attributes[x] & 0x0F;
    }
}

std::array<std::uint32_t, 16> Display::colours() const { return state_->colours(); }

void Display::set_screen_mode(ScreenMode mode) { state_->enter_mode(mode); }

void Display::set_palette(int attribute, std::int32_t value) { state_->set_palette(attribute, value); }

// Goes through set_palette entry by entry, so the generation grows just for entries that really
// change.
void Display::reset_palette() {
    for (int attribute = 0; attribute < colour_count; ++attribute) {
        state_->set_palette(attribute, default_palette_value(state_->mode, attribute));
    }
}

std::int32_t Display::palette(int attribute) const {
    if (!valid_colour(attribute)) return 0;
    return state_->palette[static_cast<std::size_t>(attribute)];
}

void Display::set_text_colour(int foreground) {
    if (valid_colour(foreground)) state_->foreground = foreground;
}

// In the title mode the background is palette entry 0, so it recolours every pixel of attribute 0
// already on the screen. In the text mode it is stored and applies to cells written later. An
// invalid foreground does not stop the background from being set.
void Display::set_text_colour(int foreground, int background) {
    set_text_colour(foreground);
    switch (state_->mode) {
        case ScreenMode::title: state_->set_palette(0, background); break;
        case ScreenMode::text:
            if (valid_colour(background)) state_->background = background;
            break;
        case ScreenMode::game: break;  // the game mode's background is attribute 0's palette entry
    }
}

int Display::text_colour() const { return state_->foreground; }

// Positions count from 1. If either value is out of range the whole call is ignored and the cursor
// keeps both its row and its column.
void Display::locate(int row, int column) {
    if (row < 1 || row > state_->geometry.rows || column < 1 || column > text_columns) return;
    state_->row = row;
    state_->column = column;
}

void Display::locate(int column) { locate(state_->row, column); }

int Display::cursor_row() const { return state_->row; }
int Display::cursor_column() const { return state_->column; }

void Display::copy_page(int from, int to) {
    State& s = *state_;
    if (s.mode != ScreenMode::title || from == to || from < 0 || to < 0 || from >= s.geometry.pages ||
        to >= s.geometry.pages) {
        return;
    }
    auto& source = s.pages[static_cast<std::size_t>(from)];
    auto& target = s.pages[static_cast<std::size_t>(to)];
    // Only page 0 is shown, so only a copy onto it can change the picture.
    if (to == 0 && source != target) s.changed();
    target = source;
}

// Clears page 0 alone in the graphics modes, leaving page 1 as it was. The cursor goes home even
// when the page was already blank and no change is counted.
void Display::clear_screen() {
    State& s = *state_;
    if (s.graphics()) {
        if (std::any_of(s.pages[0].begin(), s.pages[0].end(), [](std::uint8_t a) { return a != 0; })) {
            std::fill(s.pages[0].begin(), s.pages[0].end(), 0);
            s.changed();
        }
    } else {
        // Blank cells take the current text colours, so clearing also spreads the current
        // background over the screen.
        const TextCell blank{' ', static_cast<std::uint8_t>(s.foreground), static_cast<std::uint8_t>(s.background)};
        std::fill(s.cells.begin(), s.cells.end(), blank);
        s.changed();
    }
    s.row = 1;
    s.column = 1;
}

// Gives 0 in the text mode and off the screen, which can't be told from a pixel of attribute 0.
int Display::pixel(int x, int y) const {
    const State& s = *state_;
    if (!s.graphics() || !s.on_screen(x, y)) return 0;
    return s.at(x, y);
}

std::uint8_t Display::text_char(int row, int column) const {
    const State& s = *state_;
    if (s.graphics() || row < 1 || row > s.geometry.rows || column < 1 || column > text_columns) return 0;
    return s.cells[static_cast<std::size_t>((row - 1) * text_columns + (column - 1))].character;
}

}  // namespace kav
