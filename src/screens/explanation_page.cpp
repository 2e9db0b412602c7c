#include <array>
#include <string>

#include "game/game.h"
#include "game/prompts.h"
#include "game/stone.h"
#include "platform/code_page_437.h"
#include "screens/pointer_map.h"
#include "screens/title_parts.h"

namespace kav {

namespace {

using namespace title_colour;

constexpr int title_row = 6;
constexpr int title_column = 30;
constexpr int turning_point = static_cast<int>(title_text.size()) + 1;  // one past the text

constexpr int rules_first_row = 8;
constexpr int rules_column = 15;
// From row 8 down; the empty line is row 13.
constexpr std::array<const char*, 9> rules{
    "Bei dem Programm »Kavorimentas« handelt es sich um ein",
    "Strategiespiel, bei dem Sie ihre grünen Spielsteine",
    "möglichst so setzen, daß Sie eine 3er-Reihe erhalten.",
    "Doch vorsicht - der Computer (rote Steine) spielt mit",
    "dem gleichen Ziel!",
    nullptr,
    "Zum Einstieg sei der Anfänger-Modus empfohlen, bei dem",
    "ein Sieg nicht schwerfällt. Danach sollten Sie Ihr",
    "Können an dem eines intelligenteren Gegners messen...",
};

constexpr int small_radius = 8;
// Two of the small green stones are painted from just above their centre.
constexpr Point fill_above{0, -2};

// The little scene under the rules, in drawing order; the board goes between the third and
// the fourth stone.
constexpr std::array<Stone, 3> stones_before_board{{
    {{180, 265}, small_radius, green_stone, {}, fill_above},
    {{196, 250}, small_radius, red_stone},
    {{210, 256}, small_radius, green_stone},
}};
constexpr std::array<Stone, 7> stones_after_board{{
    {{270, 258}, small_radius, red_stone},
    {{250, 265}, small_radius, green_stone, {}, fill_above},
    {{399, 255}, small_radius, red_stone},
    {{390, 268}, small_radius, green_stone},
    {{430, 260}, small_radius, green_stone},
    {{420, 266}, small_radius, red_stone},
    {{450, 254}, small_radius, red_stone},
}};

constexpr PagePanel explanation_panel{102, 50, 102, 50, 552, 300};

void draw_corner_stones(Pc& pc) {
    // Each is painted from a point off its centre, the green one to the right of it.
    draw_stone(pc, {{100, 50}, 20, red_stone, {2}, {10, 10}});
    draw_stone(pc, {{110, 60}, 20, green_stone, {1}, {10, 0}});
}

void draw_rules(Pc& pc) {
    static const auto lines = [] {
        std::array<std::string, rules.size()> converted;
        for (std::size_t i = 0; i < rules.size(); ++i) {
            if (rules[i] != nullptr) converted[i] = to_cp437(rules[i]);
        }
        return converted;
    }();
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (rules[i] != nullptr) print_at(pc, rules_first_row + static_cast<int>(i), rules_column, lines[i], 8);
    }
}

void draw_small_board(Pc& pc) {
    pc.fill_box(294, 239, 353, 283, 1);
    pc.fill_box(295, 240, 352, 282, 8);
    pc.draw_box(295, 240, 352, 282, 3);
    pc.draw_line(296, 254, 351, 254, 3);
    pc.draw_line(296, 268, 351, 268, 3);
    pc.draw_line(314, 241, 314, 281, 3);
    pc.draw_line(333, 241, 333, 281, 3);
}

void draw_scene(Pc& pc) {
    for (const Stone& stone : stones_before_board) draw_stone(pc, stone);
    draw_small_board(pc);
    for (const Stone& stone : stones_after_board) draw_stone(pc, stone);
}

// The p-th character of the title (from 1); past its end, nothing.
std::string_view title_character(int p) {
    if (p < 1 || p > static_cast<int>(title_text.size())) return {};
    return title_text.substr(static_cast<std::size_t>(p - 1), 1);
}

}  // namespace

void Game::show_explanation_page() {
    pc.fill_box(0, 0, 639, 349, surround);
    draw_page_panel(pc, explanation_panel);
    draw_corner_stones(pc);
    print_at(pc, title_row, title_column, title_text, 1);
    draw_rules(pc);
    draw_scene(pc);

    // The sweep repaints the title one character per step, rightwards in one colour and back
    // leftwards in the next. One step per display frame: a steady pace on any machine, a run
    // across the title taking 24 frames.
    discard_waiting_keys(pc);
    pc.set_pointer_targets(page_pointer_targets());
    int p = 0;
    bool rightwards = true;
    int colour = 15;
    for (;;) {
        p += rightwards ? 1 : -1;
        print_at(pc, title_row, p + title_column - 1, title_character(p), colour);
        if (p == turning_point) {
            rightwards = false;
            colour = pick_sweep_colour();
        }
        if (p == 1 && !rightwards) {
            rightwards = true;
            p = 0;
            colour = pick_sweep_colour();
        }
        pc.show_frame();
        if (!pc.read_key().empty()) break;
    }
    restore_title_screen(*this);
}

int Game::pick_sweep_colour() {
    int c = 0;
    do {
        c = static_cast<int>(pc.random_unit() * 15.0F) + 1;
    } while (c == 7 || c == last_sweep_pick);  // 7 would vanish on the light grey panel
    last_sweep_pick = c;
    return c;
}

}  // namespace kav
