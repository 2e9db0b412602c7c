#pragma once

#include <array>
#include <cstdint>

namespace kav {

// 0 empty, 1 a user stone, 5 a computer stone: line sums tell who holds a line.
using Cell = std::int16_t;

inline constexpr Cell empty_cell = 0;
inline constexpr Cell user_stone = 1;
inline constexpr Cell computer_stone = 5;

// Nine cells numbered 1 to 9 row by row from the top left; index 0 is unused.
struct Board {
    std::array<Cell, 10> cells{};
    Cell& operator[](int k) { return cells[static_cast<std::size_t>(k)]; }
    Cell operator[](int k) const { return cells[static_cast<std::size_t>(k)]; }
};

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Pixel centre of cell k (1-9) on the game screen.
constexpr Point cell_centre(int k) {
    return {100 * (((k - 1) % 3) + 1), 100 * (((k - 1) / 3) + 1)};
}

}  // namespace kav
