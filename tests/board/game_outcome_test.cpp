// What a board decides: the first won line in the order of the lines, else a full board.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/game_outcome.h"
#include "support/board_cells.h"

namespace kav {
namespace {

using testing::board_of;

struct Case {
    const char* board;
    GameResult result;
    BoardLine line;  // the won line, when a side has won
    const char* why;
};

TEST(GameOutcome, FirstWonLineElseFullBoard) {
    const std::vector<Case> cases = {
        {".........", GameResult::open, {}, "empty board"},
        {"xxx......", GameResult::user_won, {{1, 2, 3}}, "top row"},
        {"...ooo...", GameResult::computer_won, {{4, 5, 6}}, "middle row"},
        {"......xxx", GameResult::user_won, {{7, 8, 9}}, "bottom row"},
        {"o..o..o..", GameResult::computer_won, {{1, 4, 7}}, "left column"},
        {".x..x..x.", GameResult::user_won, {{2, 5, 8}}, "middle column"},
        {"..o..o..o", GameResult::computer_won, {{3, 6, 9}}, "right column"},
        {"x...x...x", GameResult::user_won, {{1, 5, 9}}, "falling diagonal"},
        {"..o.o.o..", GameResult::computer_won, {{3, 5, 7}}, "rising diagonal"},
        // The user's fifth stone in cell 1 completes two lines and fills the board: only the
        // first line in the order counts, and it is a win, not a draw.
        {"xxxoxooox", GameResult::user_won, {{1, 2, 3}}, "two lines at once on a full board"},
        {"xoxxooxxo", GameResult::user_won, {{1, 4, 7}}, "a last move that wins and fills"},
        {"xoxxooox.", GameResult::open, {}, "eight stones are never a draw"},
        {"xoxooxoxo", GameResult::draw, {}, "nine stones, no line"},
        {"xxo......", GameResult::open, {}, "a line of both sides counts for nothing"},
        {"xxooo.xox", GameResult::open, {}, "full lines of both sides sum to 7 or 11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const GameOutcome outcome = game_outcome(board_of(c.board));
        EXPECT_EQ(outcome.result, c.result);
        if (c.result == GameResult::user_won || c.result == GameResult::computer_won) {
            EXPECT_EQ(outcome.won_line.cells, c.line.cells);
        }
    }
}

}  // namespace
}  // namespace kav
