#pragma once
// What a board decides, apart from drawing it: the first line of three stones of one side, in the
// order the lines are examined, or else a full board. `check_game_end` marks and announces it.

#include <array>

#include "game/board.h"

namespace kav {

struct BoardLine {
    std::array<int, 3> cells;
};

// In the order they are examined; a won line is marked from its first cell's centre to its last's.
inline constexpr std::array<BoardLine, 8> board_lines{{
    {{1, 2, 3}}, {{4, 5, 6}}, {{7, 8, 9}},
    {{1, 4, 7}}, {{2, 5, 8}}, {{3, 6, 9}},
    {{1, 5, 9}}, {{3, 5, 7}},
}};

enum class GameResult { open, user_won, computer_won, draw };

struct GameOutcome {
    GameResult result = GameResult::open;
    BoardLine won_line{};  // the line to mark when a side has won
};

GameOutcome game_outcome(const Board& board);

}  // namespace kav
