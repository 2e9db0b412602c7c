#pragma once
// Reading text back from the glyphs painted into 8-pixel-wide character cells, by matching each
// cell's pixels against the system fonts the program draws with. Where the pixels come from (a
// display's attributes, a shot's colours) is the caller's predicate.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/fonts.h"

namespace kav::testing {

// The system fonts, loaded once for all tests.
const FontSet& system_fonts();

// The rows of a cell, bit 7 leftmost; a 14-row cell leaves the last two rows clear.
using CellMask = std::array<std::uint8_t, 16>;

// Whether the pixel (x, y) belongs to a glyph rather than to the background.
using GlyphPixel = std::function<bool(int x, int y)>;

// The code page 437 code of the glyph with these rows in the font of a cell height (14: the small
// font, 16: the large one); -1 when no glyph has them.
int glyph_code(int cell_height, const CellMask& mask);

// The mask of the cell at (row, column), both counted from 1.
CellMask cell_mask(int row, int column, int cell_height, const GlyphPixel& is_glyph);

// Text of `length` cells from (row, column), as UTF-8; '?' for a cell that matches no glyph.
std::string cells_text(int row, int column, int length, int cell_height, const GlyphPixel& is_glyph);

// The first glyph pixel (x, y) of a cell, row by row from its top left; nullopt for a cell of
// background only.
std::optional<std::pair<int, int>> first_glyph_pixel(int row, int column, int cell_height, const GlyphPixel& is_glyph);

}  // namespace kav::testing
