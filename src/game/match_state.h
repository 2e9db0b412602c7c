#pragma once

#include <cstdint>

namespace kav {

// Who opens the next game (`next_starter`). The sides have their stones' values.
namespace opener {
inline constexpr std::int16_t coin_flip = 0;
inline constexpr std::int16_t user = 1;
inline constexpr std::int16_t computer = 5;
}  // namespace opener

// The record of the match; all fields start at 0 when the program starts.
struct MatchState {
    std::int16_t level = 0;          // 1 beginner, 2 expert
    std::int16_t games_left = 0;
    std::int16_t game_number = 0;
    std::int16_t user_wins = 0;
    std::int16_t computer_wins = 0;
    std::int16_t next_starter = 0;   // opener::coin_flip, opener::user or opener::computer
    std::int16_t game_over = 0;
    std::int16_t sound_on = 0;
    std::int16_t key_grid_shown = 0;
    std::uint8_t saved_key_flags = 0;
};

}  // namespace kav
