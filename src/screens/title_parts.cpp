/*
 * Draws the parts shared by the title menu and its pages, straight onto the screen through Pc.
 * Buttons take their geometry from one table, so the highlight moves by recolouring a ring without
 * redrawing the button.
 */
#include "screens/title_parts.h"

#include "game/game.h"

namespace kav {

// `selection` must be 1 to 3, since the index is unchecked and 0 would wrap round to a huge one.
const TitleButton& title_button(int selection) {
    return title_buttons[static_cast<std::size_t>(selection - 1)];
}

void draw_title_button(Pc& pc, const TitleButton& b) {
    // Starting two pixels in leaves a one-pixel gap inside the ring: for START, ring at x 448,
    // plate from 450.
    pc.fill_box(b.x1 + 2, b.y1 + 2, b.x2 - 2, b.y2 - 2, title_colour::plate);
    pc.draw_box(b.x1 + 4, b.y1 + 4, b.x2 - 4, b.y2 - 4, title_colour::edge);
    // One pixel in from the white box's top and left, so that its bottom and right disappear.
    pc.fill_box(b.x1 + 5, b.y1 + 5, b.x2 - 4, b.y2 - 4, title_colour::panel);
    pc.draw_box(b.x1, b.y1, b.x2, b.y2, title_colour::plate);
}

void draw_button_ring(Pc& pc, int selection, int colour) {
    const TitleButton& b = title_button(selection);
    pc.draw_box(b.x1, b.y1, b.x2, b.y2, colour);
}

void draw_page_panel(Pc& pc, const PagePanel& p) {
    for (int i = 0; i < 4; ++i) pc.draw_box(p.shadow_x + i, p.shadow_y + i, p.x2 + i, p.y2 + i, title_colour::plate);
    pc.fill_box(p.x1, p.y1, p.x2, p.y2, title_colour::panel);
    pc.draw_box(p.x1, p.y1, p.x2, p.y2, title_colour::edge);
    pc.draw_box(p.x1 + 1, p.y1 + 1, p.x2 - 1, p.y2 - 1, title_colour::plate);
}

void print_at(Pc& pc, int row, int column, std::string_view cp437, int colour) {
    pc.set_text_colour(colour);
    pc.locate(row, column);
    pc.print_text(cp437);
}

void set_text_background(Pc& pc, int background) {
    pc.set_text_colour(pc.text_colour(), background);
}

void restore_title_screen(Game& game) {
    // Page 1 was stored with no button lit, so the ring must follow the copy, which would
    // overwrite it.
    game.pc.copy_page(1, 0);
    draw_button_ring(game.pc, game.selection, title_colour::edge);
}

}  // namespace kav
