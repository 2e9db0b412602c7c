#pragma once
// The short tone that follows every stone set, of a random pitch from 37 to 236 Hz.

#include <cmath>

namespace kav {

inline int click_tone_hz(float r) {
    return 37 + static_cast<int>(std::floor(200.0 * r));
}

}  // namespace kav
