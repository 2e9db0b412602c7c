// Text output: the cursor, the wrap rule, the number forms and the console echo.

#include <cstdlib>
#include <string>

#include "platform/code_page_437.h"
#include "platform/display.h"
#include "platform/display_state.h"

namespace kav {

// Row and column count from 1 and must be on the screen; the cursor is not moved. In the title
// mode row 2, column 3 starts at pixel x = 16, y = 14. An unchanged cell or pixel does not raise
// the generation.
void Display::State::paint_cell(int cell_row, int cell_column, std::uint8_t character) {
    if (!graphics()) {
        TextCell& cell = cells[static_cast<std::size_t>((cell_row - 1) * text_columns + (cell_column - 1))];
        const TextCell wanted{character, static_cast<std::uint8_t>(foreground), static_cast<std::uint8_t>(background)};
        if (cell.character != wanted.character || cell.foreground != wanted.foreground ||
            cell.background != wanted.background) {
            cell = wanted;
            changed();
        }
        return;
    }
    // The whole cell is painted: the glyph in the text colour, the rest in the background.
    const int x0 = (cell_column - 1) * 8;
    const int y0 = (cell_row - 1) * geometry.cell_height;
    for (int line = 0; line < geometry.cell_height; ++line) {
        const std::uint8_t bits = mode == ScreenMode::title ? fonts.small.rows[character][static_cast<std::size_t>(line)]
                                                            : fonts.large.rows[character][static_cast<std::size_t>(line)];
        for (int bit = 0; bit < 8; ++bit) {
            plot(x0 + bit, y0 + line, ((bits >> (7 - bit)) & 1) ? foreground : 0);
        }
    }
}

// Moves everything up one text row; in the title mode that is 14 * 640 = 8960 attributes. The
// overlapping copy works because it runs forward to a lower position. The freed row is attribute 0
// in graphics, but takes the current text colours in the text mode.
void Display::State::scroll_up() {
    if (graphics()) {
        auto& page = pages[0];
        const std::size_t shift = static_cast<std::size_t>(geometry.cell_height) * static_cast<std::size_t>(geometry.width);
        std::copy(page.begin() + static_cast<std::ptrdiff_t>(shift), page.end(), page.begin());
        std::fill(page.end() - static_cast<std::ptrdiff_t>(shift), page.end(), 0);
    } else {
        std::copy(cells.begin() + text_columns, cells.end(), cells.begin());
        const TextCell blank{' ', static_cast<std::uint8_t>(foreground), static_cast<std::uint8_t>(background)};
        std::fill(cells.end() - text_columns, cells.end(), blank);
    }
    changed();
}

// On the last row the cursor stays there and the picture moves instead.
void Display::State::new_line() {
    column = 1;
    if (row < geometry.rows) {
        ++row;
    } else {
        scroll_up();
    }
}

// Wraps as soon as column 80 is filled, not at the next character, so writing the bottom right
// cell scrolls at once.
void Display::State::put_character(std::uint8_t character) {
    paint_cell(row, column, character);
    if (column < text_columns) {
        ++column;
    } else {
        new_line();
    }
}

std::string Display::State::print(std::string_view cp437, bool line_end) {
    const bool echo = !graphics();
    std::string console;
    const auto room = static_cast<std::size_t>(text_columns - column + 1);
    // A text that does not fit in the rest of the row starts on the next one: at column 70 there
    // is room for 11 characters, so 12 move down. From column 1 it would gain nothing, and a
    // longer text wraps in put_character, which adds no line end to the echo.
    if (column != 1 && cp437.size() > room) {
        new_line();
        if (echo) console += '\n';
    }
    for (const char byte : cp437) {
        // Through the unsigned type, codes from 128 up stay valid glyph indices where char is
        // signed.
        const auto character = static_cast<std::uint8_t>(byte);
        put_character(character);
        if (echo) append_utf8(console, cp437_to_unicode(character));
    }
    // After a text that exactly fills the row the cursor has already wrapped, so this moves down a
    // second time.
    if (line_end) {
        new_line();
        if (echo) console += '\n';
    }
    return console;
}

std::string Display::print_text(std::string_view cp437, bool line_end) { return state_->print(cp437, line_end); }

// A sign or a space leads and a space follows: 5 gives " 5 " and -5 gives "-5 ". The wider type
// lets the lowest int be negated.
std::string number_form(int n) {
    const long long value = n;
    // Built by appending: GCC 12 warns falsely (-Wrestrict) about a literal + std::string here.
    std::string text(1, value < 0 ? '-' : ' ');
    text += std::to_string(std::llabs(value));
    text += ' ';
    return text;
}

std::string formatted_text(std::string_view picture, int n) {
    // The first run of '#' is the number's field; what stands around it is printed as it is.
    const std::size_t first = picture.find('#');
    if (first == std::string_view::npos) return std::string(picture);
    std::size_t last = first;
    while (last < picture.size() && picture[last] == '#') ++last;
    const std::size_t width = last - first;
    const std::string digits = std::to_string(n);
    // Right-aligned in the field, with a minus sign counted in the width: "###" shows 7 as "  7",
    // while 1234 does not fit and becomes "%1234", wider than its field.
    const std::string field =
        digits.size() > width ? "%" + digits : std::string(width - digits.size(), ' ') + digits;
    return std::string(picture.substr(0, first)) + field + std::string(picture.substr(last));
}

std::string Display::print_number(int n, bool line_end) { return state_->print(number_form(n), line_end); }

std::string Display::print_formatted(std::string_view picture, int n) {
    return state_->print(formatted_text(picture, n), true);
}

}  // namespace kav
