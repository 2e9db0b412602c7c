#pragma once
// The three screen modes of the emulated EGA/VGA screen.

#include <cstdint>

namespace kav {

enum class ScreenMode : std::uint8_t { text, title, game };

}  // namespace kav
