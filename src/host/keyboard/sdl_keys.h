#pragma once
// SDL scan codes (key positions) as the PC keyboard's keys.

#include <SDL.h>

#include <optional>
#include <span>

#include "platform/pc_keys.h"

namespace kav {

struct SdlKey {
    SDL_Scancode sdl;
    PcKey pc;
};

// Every SDL key position the PC keyboard has, with its PC key.
std::span<const SdlKey> sdl_keys();

std::optional<PcKey> pc_key_of(SDL_Scancode scancode);

}  // namespace kav
