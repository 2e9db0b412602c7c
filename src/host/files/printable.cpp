/*
 * Makes outside text fit for a message by walking it from the front: printable_length accepts one
 * whole UTF-8 character or returns 0, and printable then copies it or escapes a single byte. The
 * name functions differ only in their limit.
 */
#include "host/files/printable.h"

#include "host/files/utf8_path.h"

namespace kav {

namespace {

// The length of the well-formed UTF-8 sequence of a printable character at the start of
// `text`, or 0.
std::size_t printable_length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
    std::size_t length = 0;
    char32_t c = 0;
    // C0 and C1 could only start overlong forms. For C3 A9 the lead leaves 3, and the loop makes 3
    // << 6 | 0x29 = 0xE9.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        c = c << 6 | (byte(i) & 0x3F);
    }
    const char32_t shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (c < shortest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c < 0xA0) return 0;
    return length;
}

}  // namespace

std::string printable(std::string_view text, std::size_t most_bytes) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string shown;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t length = printable_length(text.substr(pos));
        std::string piece;
        if (length > 0) {
            piece = text.substr(pos, length);
        } else {
            const auto byte = static_cast<unsigned char>(text[pos]);
            piece = {'\\', 'x', hex[byte >> 4], hex[byte & 0xF]};
        }
        // A piece goes in whole or not at all: with 78 of 80 bytes used, a four-byte escape stops
        // the loop. The dots come on top of the limit.
        if (shown.size() + piece.size() > most_bytes) break;
        shown += piece;
        // After an escape only one byte is passed, so ED A0 80 becomes \xED\xA0\x80.
        pos += length > 0 ? length : 1;
    }
    if (pos < text.size()) shown += "...";
    return shown;
}

std::string printable_name(std::string_view utf8_name) { return printable(utf8_name, most_shown_name); }

std::string printable_file(const std::filesystem::path& file) { return printable_name(utf8_name(file)); }

}  // namespace kav
