#include "opponent/opponent_rules.h"

#include <array>
#include <cmath>

namespace kav {

namespace {

struct Rule {
    int first;   // the pair of cells whose values are summed
    int second;
    int target;  // the cell the stone goes to
};

// Three rules per line, the lines in this order; used first to win, then to block.
constexpr std::array<Rule, 24> rules{{
    {1, 2, 3}, {1, 3, 2}, {2, 3, 1},
    {4, 5, 6}, {4, 6, 5}, {5, 6, 4},
    {7, 9, 8}, {7, 8, 9}, {8, 9, 7},
    {1, 7, 4}, {1, 4, 7}, {4, 7, 1},
    {1, 5, 9}, {1, 9, 5}, {5, 9, 1},
    {3, 5, 7}, {3, 7, 5}, {5, 7, 3},
    {2, 5, 8}, {2, 8, 5}, {5, 8, 2},
    {3, 6, 9}, {6, 9, 3}, {3, 9, 6},
}};

// Two computer stones sum to 10, two user stones to 2.
constexpr int computer_pair = 2 * computer_stone;
constexpr int user_pair = 2 * user_stone;

}  // namespace

int beginner_cell(float r) {
    return static_cast<int>(std::floor(9.0 * r)) + 1;
}

std::optional<int> expert_cell(const Board& board) {
    for (const int pair_sum : {computer_pair, user_pair}) {
        for (const Rule& rule : rules) {
            if (board[rule.first] + board[rule.second] == pair_sum && board[rule.target] == empty_cell) {
                return rule.target;
            }
        }
    }
    return std::nullopt;
}

}  // namespace kav
