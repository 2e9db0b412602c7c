/*
 * Converts text between UTF-8 and code page 437, one byte a character. The glyph tables give the
 * way from code to Unicode, and the way back is a map built from that same lookup, so the two
 * directions agree. Going in, a character is decoded, looked up and written as its code or as '?';
 * going out, a code's glyph is encoded as UTF-8.
 */
#include "platform/code_page_437.h"

#include <array>
#include <unordered_map>

namespace kav {

namespace {

// The glyph characters of the control codes 0-31; 0 is drawn as a blank.
constexpr std::array<char32_t, 32> control_glyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr char32_t house = 0x2302;  // code 127

// Indexed by code - 128, sixteen codes to each marked pair of rows: code 0x84 is entry 4, U+00E4.
constexpr std::array<char32_t, 128> upper_half = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Unicode back to the code; the blank goes to 32, not to the blank that code 0 shows.
const std::unordered_map<char32_t, std::uint8_t>& unicode_to_cp437() {
    static const std::unordered_map<char32_t, std::uint8_t> table = [] {
        std::unordered_map<char32_t, std::uint8_t> map;
        // Code 0 shows a blank, so the loop would never enter U+0000; this entry keeps a zero
        // character a zero byte.
        map.emplace(0, 0);
        // Starts at 1 because emplace keeps the first entry for a key: code 0 would otherwise
        // claim the blank before 32. Codes 1-31 are entered under their glyphs, so a control
        // character such as a line feed is not found and becomes '?'.
        for (int code = 1; code < 256; ++code) {
            map.emplace(cp437_to_unicode(static_cast<std::uint8_t>(code)), static_cast<std::uint8_t>(code));
        }
        return map;
    }();
    return table;
}

}  // namespace

// Decodes one UTF-8 character at `pos`, advancing it; a broken sequence gives U+FFFD.
char32_t decode_utf8(std::string_view text, std::size_t& pos) {
    // `pos` must lie inside the text. At least this byte is consumed, even when it is no valid
    // lead, so a caller's loop always moves on.
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < extra; ++i) {
        if (pos >= text.size()) return 0xFFFD;
        const auto next = static_cast<unsigned char>(text[pos]);
        // The offending byte is not consumed but decoded next: 0xC3 followed by "A" gives U+FFFD,
        // then "A".
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        // Each further byte adds six bits: 0xC3 0xA4 starts with 3 and becomes 3 * 64 + 0x24 =
        // 0xE4.
        c = (c << 6) | (next & 0x3F);
        ++pos;
    }
    return c;
}

char32_t cp437_to_unicode(std::uint8_t code) {
    if (code < 32) return control_glyphs[code];
    // Tested before the ASCII range, which would otherwise return 127 itself.
    if (code == 127) return house;
    if (code < 128) return code;
    return upper_half[code - 128];
}

std::string to_cp437(std::string_view utf8) {
    const auto& table = unicode_to_cp437();
    std::string out;
    // Each character uses up at least one input byte and gives exactly one, so this is enough
    // room.
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t c = decode_utf8(utf8, pos);
        const auto found = table.find(c);
        out.push_back(found == table.end() ? '?' : static_cast<char>(found->second));
    }
    return out;
}

// The reverse of decode_utf8: U+2302 takes the three-byte form, 0xE2 0x8C 0x82.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string cp437_to_utf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    // The cast keeps codes from 128 up positive where char is signed. Code 0 comes out as a blank,
    // so it does not survive a round trip.
    for (const char byte : cp437) append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(byte)));
    return out;
}

}  // namespace kav
