#pragma once
// Reader for the Linux console font formats PSF1 and PSF2, with their Unicode tables.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace kav {

struct PsfFont {
    int width = 0;
    int height = 0;
    int glyph_count = 0;
    int bytes_per_row = 0;
    std::vector<std::uint8_t> bitmaps;  // glyph_count glyphs of height * bytes_per_row bytes
    bool has_table = false;
    std::unordered_map<char32_t, int> glyph_of;  // single characters only, first glyph wins

    // The glyph that the table names for `c`, if any.
    std::optional<int> find(char32_t c) const;
    // Row `row` of glyph `glyph`: its leftmost 8 pixels, bit 7 leftmost.
    std::uint8_t row_bits(int glyph, int row) const;
};

// Parses a whole font file's bytes. Gives nothing for anything that is not a sound PSF1 or
// PSF2 font; a Unicode table that runs past the end is read as far as it goes.
std::optional<PsfFont> parse_psf(std::span<const std::uint8_t> bytes);

// Reads a font file, gzip-compressed or plain. Gives nothing when it cannot be read or parsed.
std::optional<PsfFont> read_psf_file(const std::string& path);

}  // namespace kav
