/*
 * Translates between attributes, palette values and RGB colours. Title mode values are six-bit
 * codes with a strong and a weak bit per component; the packed form holds three 0-63 components,
 * red lowest and blue highest. The defaults, the validity test and the decoding have to agree on
 * these two layouts.
 */
#include "platform/display_palette.h"

namespace kav {

namespace {

// EGA values of the 16 attributes after a mode switch; 20 gives brown instead of dark yellow.
constexpr std::array<std::int32_t, 16> ega_defaults = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

Rgb63 standard_colour(int attribute) {
    if (attribute == 6) return {42, 21, 0};
    // Bit 3 raises both levels: attribute 12 gives {63, 21, 21}, while attribute 4 gives {42, 0,
    // 0}.
    const int level = (attribute & 8) ? 21 : 0;
    const int on = (attribute & 8) ? 63 : 42;
    return {(attribute & 4) ? on : level, (attribute & 2) ? on : level, (attribute & 1) ? on : level};
}

std::int32_t default_palette_value(ScreenMode mode, int attribute) {
    if (mode == ScreenMode::title) return ega_defaults[static_cast<std::size_t>(attribute)];
    const Rgb63 colour = standard_colour(attribute);
    return 65536 * colour.blue + 256 * colour.green + colour.red;
}

bool valid_palette_value(ScreenMode mode, std::int32_t value) {
    switch (mode) {
        case ScreenMode::title: return value >= 0 && value <= 63;
        // The mask leaves six bits in each of three bytes, so a component above 63 is refused.
        case ScreenMode::game: return value >= 0 && (value & ~0x3F3F3F) == 0;
        case ScreenMode::text: break;
    }
    return false;
}

Rgb63 palette_colour(ScreenMode mode, std::int32_t value) {
    // The default 20 has bits 2 and 4 set: strong red and weak green, {42, 21, 0}.
    if (mode == ScreenMode::title) {
        // Bits 0-2 are the strong blue, green, red (42), bits 3-5 the weak ones (21).
        return {((value >> 2) & 1) * 42 + ((value >> 5) & 1) * 21, ((value >> 1) & 1) * 42 + ((value >> 4) & 1) * 21,
                (value & 1) * 42 + ((value >> 3) & 1) * 21};
    }
    return {value & 0x3F, (value >> 8) & 0x3F, (value >> 16) & 0x3F};
}

std::uint32_t to_rgb888(Rgb63 colour) {
    const auto scale = [](int v) { return static_cast<std::uint32_t>((v * 255 + 31) / 63); };
    return scale(colour.red) << 16 | scale(colour.green) << 8 | scale(colour.blue);
}

}  // namespace kav
