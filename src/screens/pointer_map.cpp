#include "screens/pointer_map.h"

#include <array>
#include <string>

#include "screens/title_parts.h"

namespace kav {

namespace {

const KeyText enter = "\r";
const KeyText left_arrow = std::string(1, '\0') + '\x4B';
const KeyText right_arrow = std::string(1, '\0') + '\x4D';

// The board's cells, between the separators (the same spans for columns and rows would not do:
// the rows are a few pixels shorter).
constexpr std::array<std::array<int, 2>, 3> board_columns{{{52, 149}, {153, 249}, {253, 350}}};
constexpr std::array<std::array<int, 2>, 3> board_rows{{{52, 147}, {151, 247}, {251, 346}}};

// Text positions on the game screen (30 rows of 8x16 cells).
struct TextSpan {
    int row, first_column, last_column;
    char key;
};

// The key grid's digits stand in the middle of three cells between its bars (columns 60, 64,
// 68 and 72) on rows 23, 25 and 27.
constexpr std::array<int, 3> key_grid_rows{23, 25, 27};
constexpr std::array<int, 3> key_grid_first_columns{61, 65, 69};

// "(A)nfänger oder (E)xperte?" at row 12, column 48.
constexpr std::array<TextSpan, 2> level_words{{{12, 48, 57, 'A'}, {12, 64, 73, 'E'}}};
// "Möchten Sie noch ein Spiel wagen? (J/N)" at row 27, column 7: "(J" and "N)".
constexpr std::array<TextSpan, 2> play_again_letters{{{27, 41, 42, 'J'}, {27, 44, 45, 'N'}}};

constexpr int cell_width = 8;
constexpr int game_cell_height = 16;

PointerTarget text_target(const TextSpan& span) {
    return {cell_width * (span.first_column - 1), game_cell_height * (span.row - 1),
            cell_width * span.last_column - 1, game_cell_height * span.row - 1,
            {KeyText(1, span.key)}};
}

KeyText digit(int cell) { return KeyText(1, static_cast<char>('0' + cell)); }

}  // namespace

std::vector<PointerTarget> title_pointer_targets(int selection) {
    std::vector<PointerTarget> targets;
    for (int button = 1; button <= static_cast<int>(title_buttons.size()); ++button) {
        const TitleButton& b = title_button(button);
        PointerTarget target{b.x1, b.y1, b.x2, b.y2, {}};
        const int steps_right = (button - selection + 3) % 3;
        if (steps_right == 1) target.keys.push_back(right_arrow);
        if (steps_right == 2) target.keys.push_back(left_arrow);
        target.keys.push_back(enter);
        targets.push_back(std::move(target));
    }
    return targets;
}

std::vector<PointerTarget> page_pointer_targets() { return {{0, 0, 639, 349, {" "}}}; }

std::vector<PointerTarget> game_pointer_targets(bool key_grid_shown, GamePrompt prompt) {
    std::vector<PointerTarget> targets;
    for (int cell = 1; cell <= 9; ++cell) {
        const auto& columns = board_columns[static_cast<std::size_t>((cell - 1) % 3)];
        const auto& rows = board_rows[static_cast<std::size_t>((cell - 1) / 3)];
        targets.push_back({columns[0], rows[0], columns[1], rows[1], {digit(cell)}});
    }
    if (key_grid_shown) {
        for (int cell = 1; cell <= 9; ++cell) {
            const auto i = static_cast<std::size_t>(cell - 1);
            const int first = key_grid_first_columns[i % 3];
            targets.push_back(text_target({key_grid_rows[i / 3], first, first + 2, static_cast<char>('0' + cell)}));
        }
    }
    if (prompt == GamePrompt::level) {
        for (const TextSpan& word : level_words) targets.push_back(text_target(word));
    } else if (prompt == GamePrompt::play_again) {
        for (const TextSpan& letter : play_again_letters) targets.push_back(text_target(letter));
    }
    return targets;
}

}  // namespace kav
