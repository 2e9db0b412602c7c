/*
 * Turns painted pixels back into text by packing each cell into a bit mask and searching the
 * matching font for the same rows. The caller's predicate decides what counts as glyph, so the
 * code needs no knowledge of displays or image files. Codes are gathered as code page 437 and
 * converted to UTF-8 once at the end.
 */
#include "support/glyph_reading.h"

#include "platform/code_page_437.h"

namespace kav::testing {

namespace {

template <int Height>
int code_in(const Font<Height>& font, const CellMask& mask) {
    // The lowest code wins when glyphs look alike. Only Height rows are compared, so spare mask
    // rows play no part.
    for (int c = 0; c < 256; ++c) {
        bool same = true;
        for (int r = 0; r < Height && same; ++r) {
            same = font.rows[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] == mask[static_cast<std::size_t>(r)];
        }
        if (same) return c;
    }
    return -1;
}

}  // namespace

const FontSet& system_fonts() {
    static const FontSet fonts = load_fonts();
    return fonts;
}

int glyph_code(int cell_height, const CellMask& mask) {
    switch (cell_height) {
        case 14: return code_in(system_fonts().small, mask);
        case 16: return code_in(system_fonts().large, mask);
        default: return -1;
    }
}

CellMask cell_mask(int row, int column, int cell_height, const GlyphPixel& is_glyph) {
    // Cells count from 1, pixels from 0: row 2, column 3 at height 14 starts at x 16, y 14. The
    // height must not exceed the mask's 16 rows.
    const int x0 = 8 * (column - 1);
    const int y0 = cell_height * (row - 1);
    CellMask mask{};
    for (int r = 0; r < cell_height; ++r) {
        for (int b = 0; b < 8; ++b) {
            if (is_glyph(x0 + b, y0 + r)) mask[static_cast<std::size_t>(r)] |= static_cast<std::uint8_t>(0x80 >> b);
        }
    }
    return mask;
}

std::string cells_text(int row, int column, int length, int cell_height, const GlyphPixel& is_glyph) {
    std::string cp437;
    for (int i = 0; i < length; ++i) {
        const int c = glyph_code(cell_height, cell_mask(row, column + i, cell_height, is_glyph));
        // An empty cell matches code 0 before the blank; it reads as the blank.
        cp437 += c < 0 ? '?' : (c == 0 ? ' ' : static_cast<char>(c));
    }
    return cp437_to_utf8(cp437);
}

std::optional<std::pair<int, int>> first_glyph_pixel(int row, int column, int cell_height, const GlyphPixel& is_glyph) {
    const int x0 = 8 * (column - 1);
    const int y0 = cell_height * (row - 1);
    // No font is consulted, so a cell that matches no glyph still yields its topmost, then
    // leftmost pixel.
    for (int r = 0; r < cell_height; ++r) {
        for (int b = 0; b < 8; ++b) {
            if (is_glyph(x0 + b, y0 + r)) return std::pair{x0 + b, y0 + r};
        }
    }
    return std::nullopt;
}

}  // namespace kav::testing
