#pragma once
// Code page 850, the order of the glyphs in the 8x14 console font that has no Unicode table.

#include <cstdint>

namespace kav {

// The character of each code page 850 code. Codes 0-31 and 127 are the same glyph characters
// as in code page 437, as the PC's fonts draw them.
char32_t cp850_to_unicode(std::uint8_t code);

}  // namespace kav
