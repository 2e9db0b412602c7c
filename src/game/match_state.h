#pragma once

#include <cstdint>

namespace kav {

// The record of the match; all fields start at 0 when the program starts.
struct MatchState {
    std::int16_t level = 0;          // 1 beginner, 2 expert
    std::int16_t games_left = 0;
    std::int16_t game_number = 0;
    std::int16_t user_wins = 0;
    std::int16_t computer_wins = 0;
    std::int16_t next_starter = 0;   // 0 coin flip, 1 the user opens, 5 the computer opens
    std::int16_t game_over = 0;
    std::int16_t sound_on = 0;
    std::int16_t key_grid_shown = 0;
    std::uint8_t saved_key_flags = 0;
};

}  // namespace kav
