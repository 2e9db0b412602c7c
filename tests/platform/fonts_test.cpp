#include "platform/fonts.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/cp437.h"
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

void put_le32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

Bytes psf1(int glyphs, int height, const Rows& rows, const Table& table) {
    Bytes out = {0x36, 0x04, static_cast<std::uint8_t>((glyphs == 512 ? 1 : 0) | (table ? 2 : 0)),
                 static_cast<std::uint8_t>(height)};
    for (int g = 0; g < glyphs; ++g) {
        for (int r = 0; r < height; ++r) out.push_back(rows(g, r));
    }
    if (!table) return out;
    const auto put16 = [&out](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    for (int g = 0; g < glyphs; ++g) {
        for (const std::u32string& entry : table(g)) {
            if (entry.empty()) {
                put16(0xFFFE);
            } else {
                for (const char32_t c : entry) put16(c);
            }
        }
        put16(0xFFFF);
    }
    return out;
}

Bytes psf2(int glyphs, int height, const Rows& rows, const Table& table) {
    Bytes out = {0x72, 0xB5, 0x4A, 0x86};
    put_le32(out, 0);
    put_le32(out, 32);
    put_le32(out, table ? 1 : 0);
    put_le32(out, static_cast<std::uint32_t>(glyphs));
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

void write_file(const fs::path& path, const Bytes& bytes, bool gzip) {
    if (gzip) {
        gzFile file = gzopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())), static_cast<int>(bytes.size()));
        gzclose(file);
    } else {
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
        const Bytes bytes = c.psf2_format ? psf2(256, 14, index_rows, small_table) : psf1(256, 14, index_rows, small_table);
        write_file(dir / c.name, bytes, c.gzip);
        const std::optional<PsfFont> font = read_psf_file((dir / c.name).string());
        ASSERT_TRUE(font) << c.name;
        EXPECT_EQ(font->glyph_count, 256);
        EXPECT_EQ(font->height, 14);
        EXPECT_EQ(font->find(U'A'), 65) << c.name;
        EXPECT_EQ(font->find(U'\u0391'), 65) << c.name;
        EXPECT_EQ(font->find(U'\u255A'), 200) << c.name;
        EXPECT_FALSE(font->find(U'\u0301')) << c.name << ": a sequence is not a character of its own";
        EXPECT_FALSE(font->find(U'B')) << c.name;
        EXPECT_EQ(font->row_bits(200, 0), 200);
        EXPECT_EQ(font->row_bits(200, 13), 0xA5);
        EXPECT_EQ(font->row_bits(256, 0), 0) << "outside the font";
    }
    EXPECT_FALSE(read_psf_file((dir / "absent.psf").string()));
    EXPECT_FALSE(read_psf_file(dir.string())) << "a folder is not a font";
}

TEST(PsfReader, RefusesMalformedFontsWithoutReadingPastTheEnd) {
    const Bytes good1 = psf1(256, 14, index_rows, small_table);
    const Bytes good2 = psf2(256, 14, index_rows, small_table);
    const auto with_le32 = [](Bytes bytes, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        return bytes;
    };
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
        const std::optional<PsfFont> cut = parse_psf(Bytes(good.begin(), good.end() - 4));
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->find(U'A'), 65);
    }
}

// The three console fonts in miniature: each glyph shows its index in one row and its font in
// another, so the combination can be traced.
constexpr std::uint8_t large_mark = 0x16;
constexpr std::uint8_t cp850_mark = 0x85;
constexpr std::uint8_t unicode_mark = 0x14;

void write_fixture_fonts(const fs::path& dir) {
    // The 8x16 font lacks ╡ (0xB5) and ₧ (0x9E); index in row 1 so that it survives squeezing.
    const Rows large_rows = [](int g, int r) -> std::uint8_t {
        return r == 1 ? static_cast<std::uint8_t>(g) : r == 2 ? large_mark : 0;
    };
    const Table large_table = [](int g) -> std::vector<std::u32string> {
        if (g == 0xB5 || g == 0x9E) return {};
        return {std::u32string(1, cp437_to_unicode(static_cast<std::uint8_t>(g)))};
    };
    write_file(dir / "default8x16.psf.gz", psf2(256, 16, large_rows, large_table), true);
    write_file(dir / "cp850-8x14.psf.gz",
               psf1(256, 14, [](int g, int r) -> std::uint8_t { return r == 0 ? static_cast<std::uint8_t>(g) : r == 1 ? cp850_mark : 0; }, nullptr),
               true);
    // The Unicode 8x14 font has ╡ and also ═, which must not win over the code page 850 font.
    const Table unicode_table = [](int g) -> std::vector<std::u32string> {
        if (g == 300) return {U"\u2561"};
        if (g == 301) return {U"\u2550"};
        return {};
    };
    write_file(dir / "Uni2-VGA14.psf.gz",
               psf1(512, 14, [](int g, int r) -> std::uint8_t { return r == 0 ? static_cast<std::uint8_t>(g) : r == 1 ? unicode_mark : 0; }, unicode_table),
               false);
}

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
    const std::vector<Case> small_cases = {
        {205, 205, cp850_mark},      // ═ from code page 850, not from the Unicode font
        {17, 17, cp850_mark},        // ◄
        {0x84, 0x84, cp850_mark},    // ä
        {0xE1, 0xE1, cp850_mark},    // ß
        {0x9B, 0xBD, cp850_mark},    // ¢ sits elsewhere in code page 850
        {0xB5, 300 & 0xFF, unicode_mark},  // ╡ only in the Unicode font
        {0xEC, 0xEC, large_mark},    // ∞ only in the 8x16 font, squeezed
    };
    for (const Case& c : small_cases) {
        EXPECT_EQ(index_and_mark(fonts.small.rows[c.code]), std::make_pair(c.glyph, c.mark)) << int{c.code};
    }

    // A character no font has gets a visible stand-in.
    for (const auto& rows : {std::vector<std::uint8_t>(fonts.large.rows[0xB5].begin(), fonts.large.rows[0xB5].end()),
                             std::vector<std::uint8_t>(fonts.small.rows[0x9E].begin(), fonts.small.rows[0x9E].end())}) {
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
    for (const Case c : {Case{"default8x16.psf.gz", true}, Case{"cp850-8x14.psf.gz", false}, Case{"Uni2-VGA14.psf.gz", true}}) {
        const ScratchDir dir_scratch("kav_fonts_broken");
    const fs::path& dir = dir_scratch.path;
        write_fixture_fonts(dir);
        if (c.remove) {
            fs::remove(dir / c.broken);
        } else {
            write_file(dir / c.broken, {'n', 'o', 'p', 'e'}, true);
        }
        try {
            load_fonts(dir.string());
            ADD_FAILURE() << c.broken;
        } catch (const FatalError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find((dir / c.broken).string()), std::string::npos) << message;
            EXPECT_NE(message.find("apt-get install console-data console-setup-linux"), std::string::npos);
            EXPECT_NE(message.find("KAVORIMENTAS_FONT_DIR"), std::string::npos);
        }
    }
}

TEST(LoadFonts, AFontOfTheWrongGlyphSizeIsRefused) {
    const Rows blank = [](int, int) -> std::uint8_t { return 0; };
    Bytes wide = psf2(256, 32, blank, nullptr);  // 32 bytes a glyph, read as 16 rows of 16 pixels
    wide[24] = 16;
    wide[28] = 16;
    struct Case {
        const char* file;
        Bytes font;
        const char* size;
    };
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
    void SetUp() override {
        if (!fs::exists("/usr/share/consolefonts/default8x16.psf.gz")) GTEST_SKIP() << "no console fonts installed";
        fonts = load_fonts("/usr/share/consolefonts");
    }
    FontSet fonts;
};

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
    const std::string letters = to_cp437("äöüÄÖÜß»«aouAOU╔╗╚╝│┼");
    for (std::size_t i = 0; i < letters.size(); ++i) {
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

}  // namespace
}  // namespace kav
