#pragma once

#include <cstdint>

namespace kav {

// Who opens the next game (`next_starter`). The sides have their stones' values.
namespace opener {
inline constexpr std::int16_t coin_flip = 0;
inline constexpr std::int16_t user = 1;
inline constexpr std::int16_t computer = 5;
}  // namespace opener

// The opponent's level (`level`).
namespace level {
inline constexpr std::int16_t beginner = 1;
inline constexpr std::int16_t expert = 2;
}  // namespace level

// The switches of the match record: `sound_on` and `key_grid_shown` are on or off.
namespace switched {
inline constexpr std::int16_t off = 0;
inline constexpr std::int16_t on = 1;
}  // namespace switched

// Whether the game in play is decided (`game_over`).
namespace game_state {
inline constexpr std::int16_t running = 0;
inline constexpr std::int16_t decided = 1;
}  // namespace game_state

// The record of the match; all fields start at 0 when the program starts.
struct MatchState {
    std::int16_t level = 0;          // level::beginner or level::expert once chosen
    std::int16_t games_left = 0;
    std::int16_t game_number = 0;
    std::int16_t user_wins = 0;
    std::int16_t computer_wins = 0;
    std::int16_t next_starter = 0;   // opener::coin_flip, opener::user or opener::computer
    std::int16_t game_over = 0;      // game_state::running or game_state::decided
    std::int16_t sound_on = 0;       // switched::on or switched::off
    std::int16_t key_grid_shown = 0; // switched::on once the key grid is drawn
    std::uint8_t saved_key_flags = 0;
};

}  // namespace kav
