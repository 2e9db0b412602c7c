#pragma once
// What the title screen and its two pages share: the spaced game name, the three buttons and
// the way a page gives the title screen back.

#include <array>
#include <string>
#include <string_view>

#include "game/colours.h"
#include "platform/pc.h"

namespace kav {

class Game;

// The spaced game name; the title and both pages print it, the pages one character at a time.
inline constexpr std::string_view title_text = "K A V O R I M E N T A S";

// Attributes of the title mode's palette scheme.
namespace title_colour {
inline constexpr int surround = colour::light_magenta;  // shows black: everything outside the panels
inline constexpr int panel = colour::light_grey;  // the same as the text cells' background
inline constexpr int plate = colour::dark_grey;  // shadows, plates, rings of the idle buttons
inline constexpr int edge = colour::white;  // edges, highlight ring
}  // namespace title_colour

struct TitleButton {
    int x1, y1, x2, y2;  // the outer ring
    int row, column;     // where the label stands
    const char* label;   // UTF-8
};

// Buttons 1 to 3; `selection` counts from 1.
inline constexpr std::array<TitleButton, 3> title_buttons{{
    {108, 163, 202, 187, 13, 16, "Erklärung"},
    {248, 163, 402, 187, 13, 36, "Information"},
    {448, 163, 532, 187, 13, 60, "START"},
}};

const TitleButton& title_button(int selection);

// Face, white edge, plate, gap and the outer ring in dark grey.
void draw_title_button(Pc& pc, const TitleButton& button);
// The outer ring alone shows which button is highlighted.
void draw_button_ring(Pc& pc, int selection, int colour);

// A page's grey panel: a dark grey shadow four boxes deep from (shadow_x, shadow_y) down to
// (x2 + 3, y2 + 3), the light grey face from (x1, y1) to (x2, y2) with its white edge, and a
// dark grey plate one pixel inside the edge.
struct PagePanel {
    int shadow_x, shadow_y;
    int x1, y1, x2, y2;
};
void draw_page_panel(Pc& pc, const PagePanel& panel);

// Text colour, position, the text with a line end.
void print_at(Pc& pc, int row, int column, std::string_view cp437, int colour);
// Changes only what attribute 0 shows (the title mode's text background), keeping the text colour.
void set_text_background(Pc& pc, int background);

// How each page ends: the stored title comes back from page 1 with the current button lit.
void restore_title_screen(Game& game);

}  // namespace kav
