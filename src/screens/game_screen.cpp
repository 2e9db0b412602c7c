/*
 * Paints the standing parts of the game screen: the framed board with the stone icons, the score
 * lines with a marker for who leads, and the grid of digit keys. Shapes and grid texts lie in
 * constant tables drawn in order, so later entries cover earlier ones. Texts outside ASCII are
 * converted to code page 437 on the first call and kept in static variables. All drawing goes
 * through pc, and the scores come from state.
 */
#include <array>
#include <string>

#include "game/colours.h"
#include "game/game.h"
#include "game/side_labels.h"
#include "game/stone.h"
#include "platform/code_page_437.h"

namespace kav {

namespace {

// Two opposite corners for a frame ring, two end points for a separator.
struct Segment {
    int x1, y1, x2, y2, colour;
};

// The frame rings from the inside out.
constexpr std::array<Segment, 5> frame{{
    {51, 51, 351, 347, colour::light_grey},
    {50, 50, 352, 348, colour::white},
    {49, 49, 353, 349, colour::light_cyan},
    {48, 48, 354, 350, colour::cyan},
    {47, 47, 355, 351, colour::cyan},
}};

// The separators; the light-cyan columns come last so that they run over the rows.
constexpr std::array<Segment, 12> separators{{
    {151, 52, 151, 346, colour::cyan},
    {152, 52, 152, 346, colour::light_grey},
    {251, 52, 251, 346, colour::cyan},
    {252, 52, 252, 346, colour::light_grey},
    {52, 149, 350, 149, colour::cyan},
    {52, 148, 350, 148, colour::light_grey},
    {52, 150, 350, 150, colour::light_cyan},
    {52, 249, 350, 249, colour::cyan},
    {52, 248, 350, 248, colour::light_grey},
    {52, 250, 350, 250, colour::light_cyan},
    {150, 52, 150, 346, colour::light_cyan},
    {250, 52, 250, 346, colour::light_cyan},
}};

// A block of text printed downwards from first_row. A row covers only as many columns as it has
// characters, so its length decides how much of an earlier layer stays visible.
struct Layer {
    int colour;
    int first_row;
    std::array<const char*, 7> rows;  // null ends a shorter layer
};

// Three overlapping layers of text make the two-coloured grid of the digit keys.
constexpr std::array<Layer, 3> key_grid_layers{{
    {colour::white, 23,
     {"            ║", "           ─║", "          6 ║", "          ──║", "            ║", "            ╝", nullptr}},
    {colour::light_cyan, 22,
     {"      ══════╗", "    │ 2 │ 3 ", "    ┼───┼──", "    │ 5 │ ", "║───┼───┼─", "║ 7 │ 8 │ 9", "╚═══════════"}},
    {colour::white, 22, {"╔═════", "║ 1", "║───", "║ 4", nullptr, nullptr, nullptr}},
}};

}  // namespace

void Game::draw_game_board() {
    // Covers the area just inside the innermost ring, x 52 to 350 and y 52 to 346, and so wipes
    // whatever stood on the board.
    pc.fill_box(52, 52, 350, 346, colour::dark_grey);
    for (const Segment& ring : frame) pc.draw_box(ring.x1, ring.y1, ring.x2, ring.y2, ring.colour);
    for (const Segment& line : separators) pc.draw_line(line.x1, line.y1, line.x2, line.y2, line.colour);
    // The stone icons of the side panel, beside the score lines.
    draw_stone(pc, {{390, 86}, 6, red_stone});
    draw_stone(pc, {{390, 118}, 6, green_stone});
}

void Game::show_scoreboard() {
    static const std::string computer_score = score_label(computer_label);
    static const std::string user_score = score_label(user_label);
    static const std::string marker_head = to_cp437("◄─");
    static const std::string marker_tail = to_cp437("──");
    static const std::string marker_blanks(4, ' ');

    pc.set_text_colour(computer_label.colour);
    pc.locate(computer_label.row, computer_label.column);
    pc.print_text(computer_score, false);
    pc.print_number(state.computer_wins);
    pc.set_text_colour(user_label.colour);
    pc.locate(user_label.row, user_label.column);
    pc.print_text(user_score, false);
    pc.print_number(state.user_wins);

    // The lead may have changed since the last call, so the marker is wiped from all three
    // possible rows. Four blanks match its width, two characters of head and two of tail.
    for (int row = 6; row <= 8; ++row) {
        pc.locate(row, 64);
        pc.print_text(marker_blanks);
    }
    // Text rows are 16 pixels high, so row 6 covers y 80 to 95, level with the red icon at 86, and
    // row 8 is level with the green one at 118. Row 7 lies between them.
    int marker_row = 7;  // a tie
    if (state.user_wins < state.computer_wins) {
        marker_row = 6;
    } else if (state.user_wins > state.computer_wins) {
        marker_row = 8;
    }
    pc.locate(marker_row, 64);
    pc.set_text_colour(colour::white);
    pc.print_text(marker_head, false);
    pc.set_text_colour(colour::yellow);
    pc.print_text(marker_tail);
}

void Game::draw_key_grid() {
    // Converted once and indexed like key_grid_layers; null rows stay empty strings. The sizes 3
    // and 7 must follow that table.
    static const auto layers = [] {
        std::array<std::array<std::string, 7>, 3> converted;
        for (std::size_t l = 0; l < key_grid_layers.size(); ++l) {
            for (std::size_t r = 0; r < 7; ++r) {
                const char* text = key_grid_layers[l].rows[r];
                if (text != nullptr) converted[l][r] = to_cp437(text);
            }
        }
        return converted;
    }();

    // The layers must be printed in table order. On screen row 23 the first prints 13 characters,
    // the second replaces the leftmost 12 and leaves the closing bar, and the third replaces the
    // leftmost 3 with the bar and the digit 1.
    for (std::size_t l = 0; l < key_grid_layers.size(); ++l) {
        pc.set_text_colour(key_grid_layers[l].colour);
        pc.locate(key_grid_layers[l].first_row, 60);
        for (std::size_t r = 0; r < 7 && key_grid_layers[l].rows[r] != nullptr; ++r) {
            // The row is set once per layer and moves on with each printed line, so only the
            // column needs setting again.
            pc.locate(60);
            pc.print_text(layers[l][r]);
        }
    }
}

}  // namespace kav
