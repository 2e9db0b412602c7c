// The cells the computer chooses: the beginner's from a random number, the expert's by its rules.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "opponent/opponent_rules.h"
#include "support/board_cells.h"

namespace kav {
namespace {

using testing::board_of;

// Runs both cell choosers against fixed inputs. Cells are numbered 1 to 9, row by row, and a board
// is nine characters, with 'o' for the computer, 'x' for the user and '.' for a free cell. One
// table fixes which rule goes first when several apply, and a loop over the eight lines then shows
// that no pair is missed.
TEST(BeginnerCell, NinthsOfTheUnitNameTheCells) {
    const std::vector<std::pair<float, int>> cases = {
        {0.0F, 1}, {0.11F, 1}, {0.112F, 2}, {0.2F, 2}, {0.23F, 3}, {0.34F, 4}, {0.45F, 5},
        {0.56F, 6}, {0.67F, 7}, {0.78F, 8}, {0.8F, 8}, {0.89F, 9}, {0.99999994F, 9},
    };
    for (const auto& [r, cell] : cases) EXPECT_EQ(beginner_cell(r), cell) << "r " << r;
}

struct ExpertCase {
    const char* board;
    // Empty when no rule applies, so the result cannot be mistaken for a cell number.
    std::optional<int> cell;
    const char* why;
};

// Winning comes before blocking on whatever line it is found, and among equals the earlier line
// decides. In "oo.oo...." the cells 3, 6, 7, 8 and 9 would each complete a line; 3 is expected
// because the top row is tried first.
TEST(ExpertCell, WinsBeforeBlocksInTheOrderOfTheRules) {
    const std::vector<ExpertCase> cases = {
        {".........", std::nullopt, "empty board: no rule, the centre is not preferred"},
        {"oo.oo....", 3, "two wins: rule 1 before rule 4"},
        {"xx....oo.", 9, "its own win before blocking the user's line"},
        {"xx.x.....", 3, "a user fork: block rule 1 before rule 11, cell 7 stays open"},
        {"oox......", std::nullopt, "a line already closed by the other side yields no rule"},
        {"xxo.o....", 7, "win on the rising diagonal"},
        {"o.x.x.o..", 4, "win in the left column before blocking the rising diagonal"},
        {"x...x....", 9, "block on the falling diagonal"},
        {"......o.o", 8, "the pair at both ends of a line"},
        {".o..o....", 8, "middle column"},
        {"..x..x...", 9, "right column"},
        {"xx.oo....", 6, "a win in a later line before a block in an earlier"},
        {"xx.xo...o", 3, "a fork: the earlier line is blocked"},
        {"ooxxx....", 6, "a taken target is passed over"},
    };
    for (const ExpertCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(expert_cell(board_of(c.board)), c.cell);
    }
}

TEST(ExpertCell, CompletesOrBlocksEveryPairOfEveryLine) {
    const int lines[8][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 4, 7}, {2, 5, 8}, {3, 6, 9}, {1, 5, 9}, {3, 5, 7}};
    for (const auto& line : lines) {
        for (int target = 0; target < 3; ++target) {
            for (const char side : {'o', 'x'}) {
                std::string cells(9, '.');
                for (int i = 0; i < 3; ++i) {
                    // Cell numbers start at 1, string positions at 0. With only two marks on the
                    // board just one line holds a pair, so the answer cannot depend on the order
                    // of the rules.
                    if (i != target) cells[static_cast<std::size_t>(line[i] - 1)] = side;
                }
                EXPECT_EQ(expert_cell(board_of(cells)), line[target]) << cells;
            }
        }
    }
}

}  // namespace
}  // namespace kav
