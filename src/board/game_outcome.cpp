#include "board/game_outcome.h"

namespace kav {

namespace {

// Three stones of one side: 3 for the user, 15 for the computer. A line holding stones of
// both sides sums to something else and counts for nothing.
constexpr int user_line = 3 * user_stone;
constexpr int computer_line = 3 * computer_stone;
// Four stones of each side sum to 24, so 25 or more means nine stones: a full board.
constexpr int full_board = 4 * (user_stone + computer_stone) + 1;

}  // namespace

GameOutcome game_outcome(const Board& board) {
    for (const BoardLine& line : board_lines) {
        const int sum = board[line.cells[0]] + board[line.cells[1]] + board[line.cells[2]];
        if (sum == user_line) return {GameResult::user_won, line};
        if (sum == computer_line) return {GameResult::computer_won, line};
    }
    int total = 0;
    for (int k = 1; k <= 9; ++k) total += board[k];
    return {total >= full_board ? GameResult::draw : GameResult::open, {}};
}

}  // namespace kav
