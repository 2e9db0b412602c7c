// Console fonts: any bytes are refused or give a font whose every glyph and table entry can be
// read within its bitmaps.
#include <cstdint>
#include <span>

#include "fuzz_check.h"
#include "platform/psf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kav;
    const std::optional<PsfFont> font = parse_psf(std::span<const std::uint8_t>(data, size));
    if (!font) return 0;
    FUZZ_CHECK(font->width >= 1 && font->height >= 1 && font->glyph_count >= 1);
    FUZZ_CHECK(font->bytes_per_row == (font->width + 7) / 8);
    FUZZ_CHECK(font->bitmaps.size() == static_cast<std::size_t>(font->glyph_count) *
                                           static_cast<std::size_t>(font->height) *
                                           static_cast<std::size_t>(font->bytes_per_row));
    FUZZ_CHECK(font->bitmaps.size() <= size);
    FUZZ_CHECK(font->has_table || font->glyph_of.empty());
    for (const auto& [character, glyph] : font->glyph_of) {
        FUZZ_CHECK(glyph >= 0 && glyph < font->glyph_count);
        FUZZ_CHECK(font->find(character) == glyph);
    }
    unsigned ink = 0;
    for (int glyph = -1; glyph <= font->glyph_count; glyph += 1 + font->glyph_count / 64) {
        for (int row = -1; row <= font->height; ++row) ink += font->row_bits(glyph, row);
    }
    // Rows outside the font are blank.
    FUZZ_CHECK(font->row_bits(-1, 0) == 0 && font->row_bits(font->glyph_count, 0) == 0);
    FUZZ_CHECK(font->row_bits(0, font->height) == 0);
    (void)ink;
    return 0;
}
