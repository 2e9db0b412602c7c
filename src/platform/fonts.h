#pragma once
// Code page 437 glyphs in the two sizes the screen modes use, read from the system's
// console fonts (PSF1 and PSF2, gzip-compressed or not).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kav {

// 256 glyphs of 8 pixels width; row r of glyph c is rows[c][r], bit 7 leftmost.
template <int Height>
struct Font {
    std::array<std::array<std::uint8_t, Height>, 256> rows{};
};

struct FontSet {
    Font<14> small;  // 8x14, the title mode
    Font<16> large;  // 8x16, the game and text modes
};

// Environment variable that names another folder of console fonts.
inline constexpr const char* font_dir_variable = "KAVORIMENTAS_FONT_DIR";

// Loads and combines the fonts from `dir` (empty: $KAVORIMENTAS_FONT_DIR, else
// /usr/share/consolefonts). Throws FatalError naming the Debian packages when a font is missing.
FontSet load_fonts(const std::string& dir = {});
// The files load_fonts reads, for the same `dir`.
std::vector<std::string> font_files(const std::string& dir = {});

}  // namespace kav
