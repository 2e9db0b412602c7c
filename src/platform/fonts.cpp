#include "platform/fonts.h"

#include <cstdlib>
#include <optional>

#include "console_fonts.h"
#include "platform/code_page_850.h"
#include "platform/code_page_437.h"
#include "platform/errors.h"
#include "platform/psf.h"

namespace kav {

namespace {

constexpr const char* default_font_dir = console_font::default_folder;
constexpr const char* large_font_file = console_font::large;
constexpr const char* cp850_font_file = console_font::cp850;
constexpr const char* cp865_font_file = console_font::cp865;

std::string font_dir(const std::string& dir) {
    if (!dir.empty()) return dir;
    if (const char* from_environment = std::getenv(font_dir_variable); from_environment && *from_environment) {
        return from_environment;
    }
    return default_font_dir;
}

// `height`: the glyph height the file's name promises; its width is always 8. A font of another
// size would be cut or padded into the cells and come out garbled, so it is refused.
PsfFont read_font(const std::string& dir, const char* file, int height) {
    const std::string path = dir + "/" + file;
    std::optional<PsfFont> font = read_psf_file(path);
    if (font && (font->width != 8 || font->height != height)) {
        throw FatalError(program_message("the console font " + path + " has glyphs of " +
                                         std::to_string(font->width) + "x" + std::to_string(font->height) +
                                         " pixels, not 8x" + std::to_string(height) + ". Install the fonts with "
                                         "\"apt-get install console-data\", or set " +
                                         font_dir_variable + " to a folder holding the right ones."));
    }
    if (!font) {
        throw FatalError(program_message("cannot read the console font ") + path +
                         " (missing or not a PSF font). Install the fonts with "
                         "\"apt-get install console-data\", or set " + font_dir_variable + " to a folder holding " +
                         large_font_file + ", " + cp850_font_file + " and " + cp865_font_file + ".");
    }
    return std::move(*font);
}

// A hollow box, for a character that no font has.
template <int Height>
std::array<std::uint8_t, Height> replacement_glyph() {
    std::array<std::uint8_t, Height> rows{};
    for (int row = 2; row < Height - 2; ++row) rows[row] = 0x42;
    rows[2] = 0x7E;
    rows[Height - 3] = 0x7E;
    return rows;
}

// Copies a glyph into a cell of the given height, centred when the font's height differs.
template <int Height>
std::array<std::uint8_t, Height> take_glyph(const PsfFont& font, int glyph) {
    std::array<std::uint8_t, Height> rows{};
    const int offset = (Height - font.height) / 2;
    for (int row = 0; row < Height; ++row) {
        rows[row] = font.row_bits(glyph, row - offset);
    }
    return rows;
}

// The glyph a font's Unicode table gives for a character; a font without a table is taken
// to be in code page 437 order.
std::optional<int> glyph_by_table(const PsfFont& font, std::uint8_t code) {
    if (!font.has_table) return code;
    return font.find(cp437_to_unicode(code));
}

std::optional<int> glyph_in_cp850_order(std::uint8_t code) {
    // The control-code glyphs of 850 are those of 437.
    if (code < 32) return code;
    const char32_t wanted = cp437_to_unicode(code);
    for (int candidate = 0; candidate < 256; ++candidate) {
        if (cp850_to_unicode(static_cast<std::uint8_t>(candidate)) == wanted) return candidate;
    }
    return std::nullopt;
}

Font<16> combine_large(const PsfFont& font) {
    Font<16> out;
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        const std::optional<int> glyph = glyph_by_table(font, c);
        out.rows[c] = glyph ? take_glyph<16>(font, *glyph) : replacement_glyph<16>();
    }
    return out;
}

// Code page 865 differs from 437 in three codes only: ø, Ø and ¤ where 437 has ¢, ¥ and ».
std::optional<int> glyph_in_cp865_order(std::uint8_t code) {
    if (code == 155 || code == 157 || code == 175) return std::nullopt;
    return code;
}

// The box-drawing, shade and block pieces, ░ to ▀.
constexpr int first_box_piece = 176;
constexpr int last_box_piece = 223;

// A box piece in the 8x14 size is its 8x16 glyph without rows 8 and 9, where only the vertical
// strokes run: the horizontal strokes stay at rows 5 and 7, the vertical ones meet the top and
// bottom edges, and the shades keep their alternation. So the mixed single and double pieces,
// which few 8x14 fonts draw right, match the 8x16 set stroke for stroke.
std::array<std::uint8_t, 14> box_piece_from_large(const Font<16>& large, std::uint8_t code) {
    std::array<std::uint8_t, 14> rows{};
    for (int row = 0; row < 14; ++row) rows[row] = large.rows[code][row < 8 ? row : row + 2];
    return rows;
}

// A last resort for the 8x14 size: the 8x16 glyph without its top and bottom rows, which
// VGA fonts leave blank for the line spacing.
std::optional<std::array<std::uint8_t, 14>> squeezed_large_glyph(const PsfFont& large, std::uint8_t code) {
    const std::optional<int> glyph = glyph_by_table(large, code);
    if (!glyph) return std::nullopt;
    return take_glyph<14>(large, *glyph);
}

Font<14> combine_small(const PsfFont& cp850_font, const PsfFont& cp865_font, const PsfFont& large,
                       const Font<16>& large_glyphs) {
    Font<14> out;
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        if (code >= first_box_piece && code <= last_box_piece) {
            out.rows[c] = box_piece_from_large(large_glyphs, c);
        } else if (const std::optional<int> glyph = glyph_in_cp850_order(c); glyph && *glyph < cp850_font.glyph_count) {
            out.rows[c] = take_glyph<14>(cp850_font, *glyph);
        } else if (const std::optional<int> other = glyph_in_cp865_order(c); other && *other < cp865_font.glyph_count) {
            out.rows[c] = take_glyph<14>(cp865_font, *other);
        } else if (const auto squeezed = squeezed_large_glyph(large, c)) {
            out.rows[c] = *squeezed;
        } else {
            out.rows[c] = replacement_glyph<14>();
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> font_files(const std::string& dir) {
    const std::string folder = font_dir(dir);
    return {folder + "/" + large_font_file, folder + "/" + cp850_font_file, folder + "/" + cp865_font_file};
}

FontSet load_fonts(const std::string& dir) {
    const std::string folder = font_dir(dir);
    const PsfFont large = read_font(folder, large_font_file, 16);
    const PsfFont cp850_small = read_font(folder, cp850_font_file, 14);
    const PsfFont cp865_small = read_font(folder, cp865_font_file, 14);
    FontSet fonts;
    fonts.large = combine_large(large);
    fonts.small = combine_small(cp850_small, cp865_small, large, fonts.large);
    return fonts;
}

}  // namespace kav
