#pragma once
// Code page 437, the character set of the PC's screen, and its conversion to and from UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace kav {

// The Unicode character the PC shows for a code page 437 code. Codes 1-31 and 127 are their
// glyph characters (☺ ☻ ♥ … ⌂); code 0 shows as a blank (U+0020).
char32_t cp437_to_unicode(std::uint8_t code);

// UTF-8 to code page 437; a character the code page lacks (or a broken UTF-8 sequence)
// becomes '?'.
std::string to_cp437(std::string_view utf8);

// Code page 437 to UTF-8, using cp437_to_unicode for every byte.
std::string cp437_to_utf8(std::string_view cp437);

// Decodes one UTF-8 character at `pos` and moves `pos` past it; a broken sequence gives U+FFFD.
char32_t decode_utf8(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of one character (for the font tables and the console echo).
void append_utf8(std::string& out, char32_t c);

}  // namespace kav
