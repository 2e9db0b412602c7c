#pragma once
// The stones of both sides, wherever they are drawn: on the board, beside the scores, on the
// title screen and on the explanation page. A stone is its shadow circles to the lower right,
// its rim around the centre and its body painted from a point inside up to the rim.

#include <array>

#include "game/board.h"
#include "game/colours.h"
#include "platform/pc.h"

namespace kav {

struct StoneColours {
    int shadow;
    int rim;
    int body;  // painted up to the rim
};

// The user's stone: green with a light green rim.
inline constexpr StoneColours green_stone{colour::green, colour::light_green, colour::green};
// The computer's stone on the board: light red with a light grey rim.
inline constexpr StoneColours red_board_stone{colour::red, colour::light_grey, colour::light_red};
// The computer's stone in the pictures (beside the score, title, explanation): red with a light red rim.
inline constexpr StoneColours red_stone{colour::red, colour::light_red, colour::red};

// The stones set on the board's cells.
inline constexpr int board_stone_radius = 30;
inline constexpr std::array<int, 2> board_stone_shadows{1, 2};

struct Stone {
    Point centre;
    int radius;
    StoneColours colours;
    // How far each shadow circle lies to the lower right, in drawing order; 0 for none.
    std::array<int, 2> shadows{};
    Point fill_offset{};  // where the paint starts, from the centre
};

// The shadow circles, the rim, then the paint.
inline void draw_stone(Pc& pc, const Stone& stone) {
    const int x = stone.centre.x;
    const int y = stone.centre.y;
    for (const int offset : stone.shadows) {
        if (offset != 0) pc.draw_circle(x + offset, y + offset, stone.radius, stone.colours.shadow);
    }
    pc.draw_circle(x, y, stone.radius, stone.colours.rim);
    pc.flood_fill(x + stone.fill_offset.x, y + stone.fill_offset.y, stone.colours.body, stone.colours.rim);
}

}  // namespace kav
