/*
 * Builds small console fonts in memory, stores them in scratch folders and checks what the PSF
 * reader and the font loader make of them; a last group of tests examines the fonts installed on
 * the system. Callbacks for rows and characters feed the two PSF builders, whose bytes go either
 * straight to the parser or through a file. Fixture glyphs carry their own index and a mark of
 * their font, so a loaded glyph reveals which file and position it came from. The scratch folder
 * has to be filled before the loader runs, and tests that damage a file first write the whole set
 * afresh. The system tests are skipped where the 8x16 font is not installed.
 */
#include "platform/fonts.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/code_page_437.h"
#include "platform/errors.h"
#include "platform/psf.h"
#include "support/process.h"

namespace kav {
namespace {

using testing::ScratchDir;

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
// Row r of glyph g, and the characters the Unicode table gives it (entries after an empty
// string are a sequence).
using Rows = std::function<std::uint8_t(int glyph, int row)>;
using Table = std::function<std::vector<std::u32string>(int glyph)>;

// Shifting the value puts the lowest byte first whatever the byte order of the machine: 0x0102
// becomes 02 01 00 00.
void put_le32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A null table leaves the table flag clear and ends the font after its glyphs. The PSF1 header can
// state only 256 or 512 glyphs, so another count would not match the bytes that follow. Height has
// to fit one byte.
Bytes psf1(int glyphs, int height, const Rows& rows, const Table& table) {
    // Bit 0 of the mode byte means 512 glyphs and bit 1 means a Unicode table follows, so 256
    // glyphs with a table give 2.
    Bytes out = {0x36, 0x04, static_cast<std::uint8_t>((glyphs == 512 ? 1 : 0) | (table ? 2 : 0)),
                 static_cast<std::uint8_t>(height)};
    for (int g = 0; g < glyphs; ++g) {
        for (int r = 0; r < height; ++r) out.push_back(rows(g, r));
    }
    if (!table) return out;
    // PSF1 table entries are 16 bits wide, low byte first. A character above U+FFFF would lose its
    // upper bits here, so tables for this builder have to stay below that.
    const auto put16 = [&out](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // Table entries carry no glyph number and belong to glyphs by position alone. Glyph 65 of
    // small_table comes out as 0041 0391 FFFE 0041 0301 FFFF.
    for (int g = 0; g < glyphs; ++g) {
        for (const std::u32string& entry : table(g)) {
            if (entry.empty()) {
                put16(0xFFFE);
            } else {
                for (const char32_t c : entry) put16(c);
            }
        }
        // Written for a glyph without characters too; leaving it out would shift the entries of
        // the following glyphs by one.
        put16(0xFFFF);
    }
    return out;
}

// The header is eight 32-bit fields, 32 bytes in all: magic, version, header size, flags, glyph
// count, bytes per glyph, height, width. The tests below patch fields by offset (8 header size, 16
// count, 20 bytes per glyph, 24 height, 28 width), so the order here must stay as it is.
Bytes psf2(int glyphs, int height, const Rows& rows, const Table& table) {
    Bytes out = {0x72, 0xB5, 0x4A, 0x86};
    put_le32(out, 0);
    put_le32(out, 32);
    put_le32(out, table ? 1 : 0);
    put_le32(out, static_cast<std::uint32_t>(glyphs));
    // Bytes per glyph, equal to the height because a row 8 pixels wide takes one byte.
    put_le32(out, static_cast<std::uint32_t>(height));
    put_le32(out, static_cast<std::uint32_t>(height));
    put_le32(out, 8);
    for (int g = 0; g < glyphs; ++g) {
        for (int r = 0; r < height; ++r) out.push_back(rows(g, r));
    }
    if (!table) return out;
    for (int g = 0; g < glyphs; ++g) {
        for (const std::u32string& entry : table(g)) {
            if (entry.empty()) {
                // The bytes 0xFE and 0xFF do not occur in UTF-8, so they can mark a sequence and
                // the end of a glyph's entries without being taken for text.
                out.push_back(0xFE);
                continue;
            }
            std::string utf8;
            for (const char32_t c : entry) append_utf8(utf8, c);
            out.insert(out.end(), utf8.begin(), utf8.end());
        }
        out.push_back(0xFF);
    }
    return out;
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper; the
// calling test carries on.
void write_file(const fs::path& path, const Bytes& bytes, bool gzip) {
    if (gzip) {
        gzFile file = gzopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())), static_cast<int>(bytes.size()));
        gzclose(file);
    } else {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a caller reads it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
}


// Glyph 65 is 'A' and Greek Alpha, then a sequence A + combining acute; glyph 200 is ╚.
std::vector<std::u32string> small_table(int glyph) {
    if (glyph == 65) return {U"A", U"\u0391", U"", U"A\u0301"};
    if (glyph == 200) return {U"\u255A"};
    return {};
}

// Row 0 identifies the glyph and the filler in the other rows shows that a row belongs to its
// body. The cast keeps the index intact for glyphs up to 255.
std::uint8_t index_rows(int glyph, int row) { return row == 0 ? static_cast<std::uint8_t>(glyph) : 0xA5; }

TEST(PsfReader, ReadsBothFormatsWithTheirTablesCompressedOrNot) {
    struct Case {
        const char* name;
        bool psf2_format;
        bool gzip;
    };
    const ScratchDir dir_scratch("kav_fonts_formats");
    const fs::path& dir = dir_scratch.path;
    for (const Case c : {Case{"one.psf", false, false}, Case{"one.psf.gz", false, true}, Case{"two.psf", true, false},
                         Case{"two.psf.gz", true, true}}) {
        // Both builders get the same callbacks, so one set of expectations holds for either
        // format, compressed or not.
        const Bytes bytes = c.psf2_format ? psf2(256, 14, index_rows, small_table) : psf1(256, 14, index_rows, small_table);
        write_file(dir / c.name, bytes, c.gzip);
        const std::optional<PsfFont> font = read_psf_file((dir / c.name).string());
        // ASSERT rather than EXPECT, because the lines below dereference the optional.
        ASSERT_TRUE(font) << c.name;
        EXPECT_EQ(font->glyph_count, 256);
        EXPECT_EQ(font->height, 14);
        EXPECT_EQ(font->find(U'A'), 65) << c.name;
        EXPECT_EQ(font->find(U'\u0391'), 65) << c.name;
        EXPECT_EQ(font->find(U'\u255A'), 200) << c.name;
        EXPECT_FALSE(font->find(U'\u0301')) << c.name << ": a sequence is not a character of its own";
        EXPECT_FALSE(font->find(U'B')) << c.name;
        EXPECT_EQ(font->row_bits(200, 0), 200);
        // Row 13 is the last of the glyph. The byte after it is row 0 of glyph 201, so an offset
        // one too far would give 201 instead of the filler.
        EXPECT_EQ(font->row_bits(200, 13), 0xA5);
        EXPECT_EQ(font->row_bits(256, 0), 0) << "outside the font";
    }
    EXPECT_FALSE(read_psf_file((dir / "absent.psf").string()));
    EXPECT_FALSE(read_psf_file(dir.string())) << "a folder is not a font";
}

TEST(PsfReader, RefusesMalformedFontsWithoutReadingPastTheEnd) {
    const Bytes good1 = psf1(256, 14, index_rows, small_table);
    const Bytes good2 = psf2(256, 14, index_rows, small_table);
    // Takes the font by value, so each case changes one field of a fresh copy and the good font
    // stays usable for the next case.
    const auto with_le32 = [](Bytes bytes, std::size_t at, std::uint32_t v) {
        // Checked, so that no compiler takes the copy for one that could be empty.
        if (bytes.size() < at + 4) throw std::logic_error("with_le32 past the end of the font");
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        return bytes;
    };
    // Each entry is refused for its own reason. The huge values also probe the size arithmetic: in
    // 32 bits, 32 + 0xFFFFFFFF * 14 wraps round to 18, which would seem to fit the file. A glyph
    // size of 2 cannot hold 14 rows of one byte.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"only the PSF1 magic", {0x36, 0x04}},
        {"PSF1 glyphs cut short", Bytes(good1.begin(), good1.begin() + 4 + 100 * 14)},
        {"PSF1 height 0", {0x36, 0x04, 0x00, 0x00}},
        {"PSF2 header cut short", Bytes(good2.begin(), good2.begin() + 20)},
        {"PSF2 header size past the end", with_le32(good2, 8, 1u << 30)},
        {"PSF2 no glyphs", with_le32(good2, 16, 0)},
        {"PSF2 huge glyph count", with_le32(good2, 16, 0xFFFFFFFFu)},
        {"PSF2 glyph size smaller than a glyph", with_le32(good2, 20, 2)},
        {"PSF2 huge glyph size", with_le32(good2, 20, 0xFFFFFFF0u)},
        {"not a font", {'h', 'e', 'l', 'l', 'o', 0, 0, 0}},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(parse_psf(bytes)) << what;

    // A table cut off in the middle is read as far as it goes.
    for (const Bytes& good : {good1, good2}) {
        // The four bytes removed are terminators of the last glyphs, two glyphs' worth in PSF1 and
        // four in PSF2. The entries of glyph 65 lie well before them and must still be found.
        const std::optional<PsfFont> cut = parse_psf(Bytes(good.begin(), good.end() - 4));
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->find(U'A'), 65);
    }
}

// The three console fonts in miniature: each glyph shows its index in one row and its font in
// another, so the combination can be traced.
constexpr std::uint8_t large_mark = 0x16;
// The 8x14 fixtures keep the index in row 0 and this mark in row 1, while the 8x16 fixture uses
// rows 1 and 2. The three marks differ, so the mark alone tells the source.
constexpr std::uint8_t cp850_mark = 0x85;
constexpr std::uint8_t cp865_mark = 0x65;

void write_fixture_fonts(const fs::path& dir) {
    // The 8x16 font lacks ╡ (0xB5) and ₧ (0x9E); index in row 1 so that it survives squeezing.
    const Rows large_rows = [](int g, int r) -> std::uint8_t {
        // Row 0 stays blank so that the two ways from 16 rows to 14 can be told apart. The
        // squeezed ∞ is expected to start with its index, its blank top row gone; a box piece is
        // expected to keep the blank row and start with 0, then its index.
        return r == 1 ? static_cast<std::uint8_t>(g) : r == 2 ? large_mark : 0;
    };
    const Table large_table = [](int g) -> std::vector<std::u32string> {
        if (g == 0xB5 || g == 0x9E) return {};
        // Glyph g is listed under the character that code page 437 has at g, so this font's
        // positions and its table agree.
        return {std::u32string(1, cp437_to_unicode(static_cast<std::uint8_t>(g)))};
    };
    write_file(dir / "default8x16.psf.gz", psf2(256, 16, large_rows, large_table), true);
    // The inner lambda captures the mark by value because it is called after this one has
    // returned.
    const auto marked = [](std::uint8_t mark) {
        return [mark](int g, int r) -> std::uint8_t { return r == 0 ? static_cast<std::uint8_t>(g) : r == 1 ? mark : 0; };
    };
    // With a null table, position is all the file says about a glyph. The 865 font below needs
    // PSF2, since PSF1 cannot state 225 glyphs (0 to 0xE0), and it is stored uncompressed under
    // its .gz name, so the loading tests cover that as well.
    write_file(dir / "cp850-8x14.psf.gz", psf1(256, 14, marked(cp850_mark), nullptr), true);
    // The code page 865 font ends after α (0xE0): ∞ (0xEC) is beyond it.
    write_file(dir / "cp865-8x14.psf.gz", psf2(0xE1, 14, marked(cp865_mark), nullptr), false);
}

// Reads the first two rows, where the 8x14 fixtures have index and mark. Widened to int so that a
// mismatch prints numbers rather than characters.
template <std::size_t Height>
std::pair<int, int> index_and_mark(const std::array<std::uint8_t, Height>& rows) {
    return {rows[0], rows[1]};
}

TEST(LoadFonts, CombinesTheFontsGlyphByGlyph) {
    const ScratchDir dir_scratch("kav_fonts_combine");
    const fs::path& dir = dir_scratch.path;
    write_fixture_fonts(dir);
    const FontSet fonts = load_fonts(dir.string());

    EXPECT_EQ(fonts.large.rows[205][1], 205);
    EXPECT_EQ(fonts.large.rows[205][2], large_mark);
    EXPECT_EQ(fonts.large.rows[0x84][1], 0x84);

    struct Case {
        std::uint8_t code;
        int glyph, mark;
    };
    // The glyph column is the position in the source font, not the code asked for. The marks show
    // the order of preference: code page 850, then 865, then the 8x16 font. α is in the 8x16
    // fixture as well, yet 865 supplies it.
    const std::vector<Case> small_cases = {
        {65, 65, cp850_mark},        // A from code page 850
        {17, 17, cp850_mark},        // ◄
        {0x84, 0x84, cp850_mark},    // ä
        {0xE1, 0xE1, cp850_mark},    // ß
        {0x9B, 0xBD, cp850_mark},    // ¢ sits elsewhere in code page 850 and is not 865's ø
        {0xE0, 0xE0, cp865_mark},    // α only in code page 865
        {0x9E, 0x9E, cp865_mark},    // ₧, which the 8x16 font lacks
        {0xEC, 0xEC, large_mark},    // ∞ only in the 8x16 font, squeezed
    };
    for (const Case& c : small_cases) {
        EXPECT_EQ(index_and_mark(fonts.small.rows[c.code]), std::make_pair(c.glyph, c.mark)) << int{c.code};
    }

    // A box piece of the 8x14 size is its 8x16 glyph without rows 8 and 9.
    for (const std::uint8_t code : {0xB0, 0xC4, 0xDF}) {
        EXPECT_EQ(index_and_mark(fonts.small.rows[code]), std::make_pair(0, int{code})) << int{code};
        EXPECT_EQ(fonts.small.rows[code][2], large_mark) << int{code};
    }
    // A character no font has gets a visible stand-in, in both sizes of a box piece too.
    for (const auto& rows : {std::vector<std::uint8_t>(fonts.large.rows[0xB5].begin(), fonts.large.rows[0xB5].end()),
                             std::vector<std::uint8_t>(fonts.small.rows[0xB5].begin(), fonts.small.rows[0xB5].end())}) {
        // Counts rows with any pixel set. A fixture glyph has at most two such rows, so more than
        // four cannot have come from a font file.
        int ink = 0;
        for (const std::uint8_t row : rows) ink += row != 0;
        EXPECT_GT(ink, 4);
        EXPECT_NE(rows[2], large_mark);
    }
}

TEST(LoadFonts, TheEnvironmentNamesAnotherFolder) {
    const ScratchDir dir_scratch("kav_fonts_environment");
    const fs::path& dir = dir_scratch.path;
    write_fixture_fonts(dir);
    const char* old = std::getenv(font_dir_variable);
    // Copied before setenv, which may invalidate the string getenv returned. Afterwards the old
    // pointer is used only to tell whether the variable was set at all, so an empty value is
    // restored as empty and an unset one is unset again.
    const std::string saved = old ? old : "";
    setenv(font_dir_variable, dir.c_str(), 1);
    const FontSet fonts = load_fonts();
    if (old) {
        setenv(font_dir_variable, saved.c_str(), 1);
    } else {
        unsetenv(font_dir_variable);
    }
    EXPECT_EQ(fonts.large.rows[205][2], large_mark);
}

TEST(LoadFonts, AMissingOrBrokenFontGivesOneClearMessage) {
    struct Case {
        const char* broken;
        bool remove;
    };
    for (const Case c : {Case{"default8x16.psf.gz", true}, Case{"cp850-8x14.psf.gz", false}, Case{"cp865-8x14.psf.gz", true}}) {
        const ScratchDir dir_scratch("kav_fonts_broken");
    const fs::path& dir = dir_scratch.path;
        write_fixture_fonts(dir);
        if (c.remove) {
            fs::remove(dir / c.broken);
        } else {
            // Valid gzip around bytes that are not a font: the file opens and unpacks, and the
            // failure comes from its content.
            write_file(dir / c.broken, {'n', 'o', 'p', 'e'}, true);
        }
        try {
            load_fonts(dir.string());
            // Reached only when load_fonts returns, which would mean the damaged file went
            // unnoticed.
            ADD_FAILURE() << c.broken;
        } catch (const FatalError& error) {
            const std::string message = error.what();
            // The full path tells which of the three fonts is at fault, so the message has to
            // differ from case to case.
            EXPECT_NE(message.find((dir / c.broken).string()), std::string::npos) << message;
            EXPECT_NE(message.find("apt-get install console-data\""), std::string::npos);
            EXPECT_NE(message.find("KAVORIMENTAS_FONT_DIR"), std::string::npos);
        }
    }
}

TEST(LoadFonts, AFontOfTheWrongGlyphSizeIsRefused) {
    const Rows blank = [](int, int) -> std::uint8_t { return 0; };
    Bytes wide = psf2(256, 32, blank, nullptr);  // 32 bytes a glyph, read as 16 rows of 16 pixels
    // These are the low bytes of the height and width fields, which held 32 and 8, so their upper
    // bytes are already zero. Bytes per glyph stays 32, which is 16 rows of 2 bytes: the header
    // remains consistent and only the size is unsuitable.
    wide[24] = 16;
    wide[28] = 16;
    struct Case {
        const char* file;
        Bytes font;
        const char* size;
    };
    // The sizes read width by height. The last case has a size that would suit the 8x16 file, so
    // it shows that each file is held to its own size.
    const Case cases[] = {
        {"default8x16.psf.gz", psf2(256, 32, blank, nullptr), "8x32"},
        {"default8x16.psf.gz", wide, "16x16"},
        {"cp850-8x14.psf.gz", psf1(256, 16, blank, nullptr), "8x16"},
    };
    for (const Case& c : cases) {
        const ScratchDir dir_scratch("kav_fonts_size");
        const fs::path& dir = dir_scratch.path;
        write_fixture_fonts(dir);
        write_file(dir / c.file, c.font, true);
        try {
            load_fonts(dir.string());
            ADD_FAILURE() << c.file << " " << c.size;
        } catch (const FatalError& error) {
            const std::string message = error.what();
            EXPECT_TRUE(message.starts_with("kavorimentas: the console font " + (dir / c.file).string())) << message;
            EXPECT_NE(message.find(std::string("glyphs of ") + c.size + " pixels"), std::string::npos) << message;
        }
    }
}

// The fonts the game really uses, where the system has them.
class SystemFonts : public ::testing::Test {
protected:
    // Skipping here also skips the test body, so no test sees the default FontSet. Only the 8x16
    // file is looked for: with another font missing, load_fonts throws and the test fails instead
    // of being skipped. The fonts are loaded anew for each test.
    void SetUp() override {
        if (!fs::exists("/usr/share/consolefonts/default8x16.psf.gz")) GTEST_SKIP() << "no console fonts installed";
        fonts = load_fonts("/usr/share/consolefonts");
    }
    FontSet fonts;
};

// Counts rows inked across all 8 pixels, which is how a horizontal stroke through the whole cell
// appears.
template <std::size_t Height>
int full_rows(const std::array<std::uint8_t, Height>& rows) {
    int count = 0;
    for (const std::uint8_t row : rows) count += row == 0xFF;
    return count;
}

// Rows that show two separate strokes, as in ║.
template <std::size_t Height>
bool two_strokes_in_every_row(const std::array<std::uint8_t, Height>& rows) {
    for (const std::uint8_t row : rows) {
        int runs = 0;
        for (int bit = 7; bit >= 0; --bit) {
            // A run starts at a set bit whose left neighbour is clear, or at bit 7, which has
            // none. 0x36 is 00110110, with starts at bits 5 and 2, so it counts two; 0x18 counts
            // one.
            if (((row >> bit) & 1) && (bit == 7 || !((row >> (bit + 1)) & 1))) ++runs;
        }
        if (runs != 2) return false;
    }
    return true;
}

template <std::size_t Height>
bool empty(const std::array<std::uint8_t, Height>& rows) {
    for (const std::uint8_t row : rows) {
        if (row) return false;
    }
    return true;
}

TEST_F(SystemFonts, DoubleLinesArrowAndGermanLettersAreRightInBothSizes) {
    EXPECT_EQ(full_rows(fonts.small.rows[205]), 2) << "═ has two strokes in 8x14";
    EXPECT_EQ(full_rows(fonts.large.rows[205]), 2) << "═ has two strokes in 8x16";
    EXPECT_TRUE(two_strokes_in_every_row(fonts.small.rows[186]));
    EXPECT_TRUE(two_strokes_in_every_row(fonts.large.rows[186]));
    EXPECT_EQ(full_rows(fonts.small.rows[196]), 1);
    EXPECT_FALSE(empty(fonts.small.rows[17]));
    EXPECT_FALSE(empty(fonts.large.rows[17]));
    // One byte per character after the conversion, so i counts characters. The plain vowels stand
    // beside the umlauts so that the comparison below catches an umlaut drawn without its dots.
    const std::string letters = to_cp437("äöüÄÖÜß»«aouAOU╔╗╚╝│┼");
    for (std::size_t i = 0; i < letters.size(); ++i) {
        // char may be signed, and a code above 127 would then be a negative index.
        const auto code = static_cast<std::uint8_t>(letters[i]);
        EXPECT_FALSE(empty(fonts.small.rows[code])) << i;
        EXPECT_FALSE(empty(fonts.large.rows[code])) << i;
        for (std::size_t j = 0; j < i; ++j) {
            const auto other = static_cast<std::uint8_t>(letters[j]);
            EXPECT_NE(fonts.small.rows[code], fonts.small.rows[other]) << i << " " << j;
            EXPECT_NE(fonts.large.rows[code], fonts.large.rows[other]) << i << " " << j;
        }
    }
    EXPECT_TRUE(empty(fonts.small.rows[' ']));
    EXPECT_TRUE(empty(fonts.large.rows[0]));
}

// The strokes of a box piece leaving its cell: 0 none, 1 single, 2 double.
struct BoxPiece {
    std::uint8_t code;
    int up, down, left, right;
};

// Covers codes 179 to 218 without a gap. For example 181 is ╡: a single stroke up and down, a
// double one to the left and nothing to the right.
constexpr std::array<BoxPiece, 40> box_pieces{{
    {179, 1, 1, 0, 0}, {180, 1, 1, 1, 0}, {181, 1, 1, 2, 0}, {182, 2, 2, 1, 0}, {183, 0, 2, 1, 0},
    {184, 0, 1, 2, 0}, {185, 2, 2, 2, 0}, {186, 2, 2, 0, 0}, {187, 0, 2, 2, 0}, {188, 2, 0, 2, 0},
    {189, 2, 0, 1, 0}, {190, 1, 0, 2, 0}, {191, 0, 1, 1, 0}, {192, 1, 0, 0, 1}, {193, 1, 0, 1, 1},
    {194, 0, 1, 1, 1}, {195, 1, 1, 0, 1}, {196, 0, 0, 1, 1}, {197, 1, 1, 1, 1}, {198, 1, 1, 0, 2},
    {199, 2, 2, 0, 1}, {200, 2, 0, 0, 2}, {201, 0, 2, 0, 2}, {202, 2, 0, 2, 2}, {203, 0, 2, 2, 2},
    {204, 2, 2, 0, 2}, {205, 0, 0, 2, 2}, {206, 2, 2, 2, 2}, {207, 1, 0, 2, 2}, {208, 2, 0, 1, 1},
    {209, 0, 1, 2, 2}, {210, 0, 2, 1, 1}, {211, 2, 0, 0, 1}, {212, 1, 0, 0, 2}, {213, 0, 1, 0, 2},
    {214, 0, 2, 0, 1}, {215, 2, 2, 1, 1}, {216, 1, 1, 2, 2}, {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1},
}};

// Where a stroke crosses the top or bottom edge: the columns of │ or of ║.
std::uint8_t vertical_edge(int stroke) { return stroke == 0 ? 0x00 : stroke == 1 ? 0x18 : 0x36; }
// The rows in which a stroke crosses the left or right edge, in both sizes: the vertical middle
// for a single stroke, and two rows apart for a double one.
std::vector<int> horizontal_edge(int stroke) {
    // The same rows serve both sizes because the 8x14 piece is the 8x16 one without rows 8 and 9,
    // which lie below row 7.
    return stroke == 0 ? std::vector<int>{} : stroke == 1 ? std::vector<int>{7} : std::vector<int>{5, 7};
}

// Bit 0x80 is the leftmost pixel and 0x01 the rightmost, so with one of these the result lists the
// rows that touch that side of the cell.
template <std::size_t Height>
std::vector<int> rows_with_bit(const std::array<std::uint8_t, Height>& rows, std::uint8_t bit) {
    std::vector<int> found;
    for (std::size_t r = 0; r < Height; ++r) {
        if (rows[r] & bit) found.push_back(static_cast<int>(r));
    }
    return found;
}

// Compares whole edges, so stray ink fails as well as a missing stroke. For 200, ╚, row 0 must be
// 0x36, the last row blank, the left edge free and the right edge inked in rows 5 and 7 only.
template <std::size_t Height>
void expect_strokes(const std::array<std::uint8_t, Height>& rows, const BoxPiece& piece) {
    EXPECT_EQ(rows[0], vertical_edge(piece.up)) << "top edge";
    EXPECT_EQ(rows[Height - 1], vertical_edge(piece.down)) << "bottom edge";
    EXPECT_EQ(rows_with_bit(rows, 0x80), horizontal_edge(piece.left)) << "left edge";
    EXPECT_EQ(rows_with_bit(rows, 0x01), horizontal_edge(piece.right)) << "right edge";
}

TEST_F(SystemFonts, BoxPiecesMeetTheCellEdgesWithTheirStrokesInBothSizes) {
    for (const BoxPiece& piece : box_pieces) {
        SCOPED_TRACE(int{piece.code});
        {
            // The inner blocks end each size's trace before the next begins, so a failure in the
            // helper names the piece and one size.
            SCOPED_TRACE("8x14");
            expect_strokes(fonts.small.rows[piece.code], piece);
        }
        {
            SCOPED_TRACE("8x16");
            expect_strokes(fonts.large.rows[piece.code], piece);
        }
    }
}

template <int Height>
void expect_blocks_and_shades(const Font<Height>& font) {
    constexpr auto rows = static_cast<std::size_t>(Height);
    for (const std::uint8_t shade : {176, 177, 178}) {
        // The shade repeats every two rows. Both heights are even, so a cell ends on the odd row
        // and the one below starts with the even row, and the pattern runs on across the seam.
        for (std::size_t r = 2; r < rows; ++r) EXPECT_EQ(font.rows[shade][r], font.rows[shade][r % 2]) << int{shade};
        EXPECT_NE(font.rows[shade][0], font.rows[shade][1]) << int{shade};
    }
    // Counts all inked pixels of a glyph, to check that the three shades grow strictly denser.
    const auto ink = [&font](std::uint8_t code) {
        int bits = 0;
        for (const std::uint8_t row : font.rows[code]) bits += std::popcount(row);
        return bits;
    };
    EXPECT_LT(ink(176), ink(177));
    EXPECT_LT(ink(177), ink(178));
    for (std::size_t r = 0; r < rows; ++r) {
        EXPECT_EQ(font.rows[219][r], 0xFF) << "█ row " << r;
        // The half blocks split at row 7 in both sizes: 7 and 7 rows in 8x14, 7 and 9 in 8x16.
        // Dropping rows 8 and 9 shortens only the lower half, and ▀ and ▄ together fill the cell.
        EXPECT_EQ(font.rows[220][r], r >= 7 ? 0xFF : 0x00) << "▄ row " << r;
        EXPECT_EQ(font.rows[221][r], 0xF0) << "▌ row " << r;
        EXPECT_EQ(font.rows[222][r], 0x0F) << "▐ row " << r;
        EXPECT_EQ(font.rows[223][r], r < 7 ? 0xFF : 0x00) << "▀ row " << r;
    }
}

TEST_F(SystemFonts, BlocksAndShadesFillTheirCellsInBothSizes) {
    expect_blocks_and_shades(fonts.small);
    expect_blocks_and_shades(fonts.large);
}

// The glyphs that only the code page 865 font has in 8x14: drawn for 14 rows, with room above
// and below as in the 8x16 size, not an 8x16 glyph with rows cut off.
TEST_F(SystemFonts, SignsOfTheSmallSizeAreDrawnForFourteenRows) {
    struct Sign {
        std::uint8_t code;
        std::vector<int> ink_rows;
    };
    // Lists each row that has any ink, so the position and height of a sign are fixed but not its
    // shape. ≡ has its three strokes in rows 4, 7 and 10, with two blank rows between them.
    const std::vector<Sign> signs = {
        {158, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},  // ₧
        {169, {7, 8, 9, 10}},                     // ⌐
        {236, {6, 7, 8, 9}},                      // ∞
        {239, {4, 5, 6, 7, 8, 9, 10, 11}},        // ∩
        {240, {4, 7, 10}},                        // ≡
        {252, {1, 2, 3, 4, 5, 6}},                // ⁿ
    };
    for (const Sign& sign : signs) {
        std::vector<int> ink_rows;
        for (int r = 0; r < 14; ++r) {
            if (fonts.small.rows[sign.code][static_cast<std::size_t>(r)]) ink_rows.push_back(r);
        }
        EXPECT_EQ(ink_rows, sign.ink_rows) << int{sign.code};
    }
}

// All 256 glyphs of both sizes: ink exactly where the character has some, never the stand-in
// for a missing glyph, and two codes look alike in 8x14 exactly when they do in 8x16 (a piece
// drawn with the wrong strokes would look like another).
TEST_F(SystemFonts, EveryGlyphOfBothSizesIsItsOwn) {
    // Recognises a hollow box: 0x7E in row 2 and in the third row from the bottom, 0x42 in each
    // row between. For 14 rows that means rows 2 and 11 with sides in 3 to 10; for 16 rows, 2 and
    // 13 with sides in 3 to 12.
    const auto is_stand_in = [](const auto& rows) {
        const std::size_t h = rows.size();
        if (rows[2] != 0x7E || rows[h - 3] != 0x7E) return false;
        for (std::size_t r = 3; r + 3 < h; ++r) {
            if (rows[r] != 0x42) return false;
        }
        return true;
    };
    for (int a = 0; a < 256; ++a) {
        const auto code = static_cast<std::uint8_t>(a);
        // Code 255 is the no-break space of code page 437, blank like codes 0 and 32.
        const bool blank = code == 0 || code == 32 || code == 255;
        EXPECT_EQ(empty(fonts.small.rows[code]), blank) << a;
        EXPECT_EQ(empty(fonts.large.rows[code]), blank) << a;
        EXPECT_FALSE(is_stand_in(fonts.small.rows[code])) << a;
        EXPECT_FALSE(is_stand_in(fonts.large.rows[code])) << a;
        for (int b = 0; b < a; ++b) {
            const auto other = static_cast<std::uint8_t>(b);
            // Compares two yes-or-no answers, not glyphs. Codes 0 and 32 are alike in both sizes
            // and pass; two glyphs that differ in 8x16 only in rows lost on the way to 8x14 would
            // fail. With b below a, each pair is tried once.
            EXPECT_EQ(fonts.small.rows[code] == fonts.small.rows[other], fonts.large.rows[code] == fonts.large.rows[other])
                << a << " and " << b;
        }
    }
}

}  // namespace
}  // namespace kav
