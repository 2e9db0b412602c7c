/*
 * Turns the bytes of a console font into a PsfFont: glyph bitmaps packed without gaps and a map
 * from characters to glyph numbers. parse_psf picks the format by its leading magic bytes; the
 * PSF1 and PSF2 header parsers then reduce their headers to the same few values, and finish checks
 * these against the data, copies the bitmaps and reads the Unicode table. A failed check on the
 * way gives an empty result instead of a half-filled font. Lookups afterwards go in two steps:
 * find gives a glyph number, row_bits the pixels of one of its rows.
 */
#include "platform/psf.h"

#include "platform/code_page_437.h"
#include "platform/unpacked_file.h"

namespace kav {

namespace {

// Console fonts are a few kilobytes; anything far larger is not one.
constexpr std::size_t largest_file = 4u << 20;
constexpr int most_glyphs = 65536;

// The caller must make sure that at + 3 is inside `bytes`; nothing is checked here. Each byte is
// widened before its shift, because a promoted int could overflow at << 24.
std::uint32_t read_le32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// PSF1 table: per glyph 16-bit characters ended by 0xFFFF; 0xFFFE starts sequences,
// which the screen does not need.
void read_psf1_table(std::span<const std::uint8_t> table, PsfFont& font) {
    std::size_t pos = 0;
    // Two bytes are needed per value, so a single byte left at the end is ignored.
    for (int glyph = 0; glyph < font.glyph_count && pos + 1 < table.size(); ++glyph) {
        bool in_sequences = false;
        while (pos + 1 < table.size()) {
            // Low byte first: the bytes 41 00 give 0x0041.
            const auto value = static_cast<char32_t>(table[pos] | table[pos + 1] << 8);
            pos += 2;
            if (value == 0xFFFF) break;
            if (value == 0xFFFE) {
                in_sequences = true;
            } else if (!in_sequences) {
                // emplace leaves an existing entry alone, which is what makes the first glyph win
                // when several name the same character.
                font.glyph_of.emplace(value, glyph);
            }
        }
    }
}

// Decodes one UTF-8 character of a PSF2 table entry; nothing for a broken one (pos moves on).
std::optional<char32_t> next_utf8(std::span<const std::uint8_t> table, std::size_t& pos) {
    const std::string_view text(reinterpret_cast<const char*>(table.data()), table.size());
    const char32_t c = decode_utf8(text, pos);
    if (c == 0xFFFD) return std::nullopt;
    return c;
}

// PSF2 table: per glyph UTF-8 characters ended by 0xFF; 0xFE starts sequences.
void read_psf2_table(std::span<const std::uint8_t> table, PsfFont& font) {
    std::size_t pos = 0;
    for (int glyph = 0; glyph < font.glyph_count && pos < table.size(); ++glyph) {
        bool in_sequences = false;
        while (pos < table.size()) {
            const std::uint8_t byte = table[pos];
            // The two markers are tested before decoding, as neither 0xFF nor 0xFE can occur in
            // UTF-8.
            if (byte == 0xFF) {
                ++pos;
                break;
            }
            if (byte == 0xFE) {
                in_sequences = true;
                ++pos;
                continue;
            }
            const std::optional<char32_t> c = next_utf8(table, pos);
            if (c && !in_sequences) font.glyph_of.emplace(*c, glyph);
        }
    }
}

// Takes the glyphs (and the table after them) once the header has given the geometry.
std::optional<PsfFont> finish(std::span<const std::uint8_t> bytes, std::size_t glyphs_at, PsfFont font,
                              std::size_t glyph_size, bool psf2) {
    if (font.width < 1 || font.height < 1 || font.glyph_count < 1 || font.glyph_count > most_glyphs) {
        return std::nullopt;
    }
    font.bytes_per_row = (font.width + 7) / 8;
    // Rows are padded to whole bytes: a 12x24 glyph has 2 bytes per row and needs 48.
    const std::size_t needed = static_cast<std::size_t>(font.bytes_per_row) * static_cast<std::size_t>(font.height);
    if (glyph_size < needed) return std::nullopt;
    const std::size_t all_glyphs = glyph_size * static_cast<std::size_t>(font.glyph_count);
    // The offset is compared first so that the unsigned subtraction cannot wrap round to a huge
    // size.
    if (glyphs_at > bytes.size() || bytes.size() - glyphs_at < all_glyphs) return std::nullopt;
    font.bitmaps.reserve(needed * static_cast<std::size_t>(font.glyph_count));
    for (int glyph = 0; glyph < font.glyph_count; ++glyph) {
        // Steps by the file's glyph_size but copies only `needed` bytes, so padding after a glyph
        // is dropped and row_bits can compute positions from the height alone.
        const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(glyphs_at + glyph_size * static_cast<std::size_t>(glyph));
        font.bitmaps.insert(font.bitmaps.end(), first, first + static_cast<std::ptrdiff_t>(needed));
    }
    if (font.has_table) {
        const auto table = bytes.subspan(glyphs_at + all_glyphs);
        if (psf2) {
            read_psf2_table(table, font);
        } else {
            read_psf1_table(table, font);
        }
    }
    return font;
}

std::optional<PsfFont> parse_psf1(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4) return std::nullopt;
    const std::uint8_t mode = bytes[2];
    PsfFont font;
    font.width = 8;
    font.height = bytes[3];
    font.glyph_count = (mode & 0x01) ? 512 : 256;
    font.has_table = (mode & 0x06) != 0;
    // Width is always 8 here, so a row is one byte and the glyph size equals the height. A height
    // of 0 is turned down in finish.
    const auto glyph_size = static_cast<std::size_t>(font.height);
    return finish(bytes, 4, std::move(font), glyph_size, false);
}

std::optional<PsfFont> parse_psf2(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 32) return std::nullopt;
    const std::uint32_t header_size = read_le32(bytes, 8);
    const std::uint32_t flags = read_le32(bytes, 12);
    const std::uint32_t length = read_le32(bytes, 16);
    const std::uint32_t glyph_size = read_le32(bytes, 20);
    const std::uint32_t height = read_le32(bytes, 24);
    const std::uint32_t width = read_le32(bytes, 28);
    // These limits come before the casts to int below, so no value can turn negative; zeros are
    // left to finish.
    if (header_size < 32 || length > static_cast<std::uint32_t>(most_glyphs) || height > 256 || width > 256) {
        return std::nullopt;
    }
    PsfFont font;
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    font.glyph_count = static_cast<int>(length);
    font.has_table = (flags & 0x01) != 0;
    // Glyphs start at header_size, not at 32, so a longer header is skipped over.
    return finish(bytes, header_size, std::move(font), glyph_size, true);
}

}  // namespace

std::optional<int> PsfFont::find(char32_t c) const {
    const auto found = glyph_of.find(c);
    if (found == glyph_of.end()) return std::nullopt;
    return found->second;
}

std::uint8_t PsfFont::row_bits(int glyph, int row) const {
    if (glyph < 0 || glyph >= glyph_count || row < 0 || row >= height) return 0;
    // With height 16 and one byte per row, row 3 of glyph 2 is at (2 * 16 + 3) * 1 = 35. For wider
    // fonts this is the row's first byte.
    const std::size_t at = (static_cast<std::size_t>(glyph) * static_cast<std::size_t>(height) +
                            static_cast<std::size_t>(row)) * static_cast<std::size_t>(bytes_per_row);
    std::uint8_t bits = bitmaps[at];
    // A font narrower than 8 pixels leaves the bits right of its width undefined.
    if (width < 8) bits &= static_cast<std::uint8_t>(0xFF << (8 - width));
    return bits;
}

std::optional<PsfFont> parse_psf(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 2 && bytes[0] == 0x36 && bytes[1] == 0x04) return parse_psf1(bytes);
    if (bytes.size() >= 4 && read_le32(bytes, 0) == 0x864AB572u) return parse_psf2(bytes);
    return std::nullopt;
}

std::optional<PsfFont> read_psf_file(const std::string& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = read_unpacked_file(path, largest_file);
    if (!bytes) return std::nullopt;
    return parse_psf(*bytes);
}

}  // namespace kav
