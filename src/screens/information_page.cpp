#include <string>

#include "game/game.h"
#include "game/prompts.h"
#include "platform/code_page_437.h"
#include "screens/pointer_map.h"
#include "screens/title_parts.h"

namespace kav {

namespace {

using namespace title_colour;

constexpr int title_row = 7;
constexpr int title_column = 30;
constexpr int text_column = 21;

// Ticks of each half of the frame's blinking: white, then light cyan.
constexpr int blink_turns_white = 5;
constexpr int blink_turns_cyan = 10;

// Its shadow reaches one pixel beyond the face to the left and top.
constexpr PagePanel information_panel{116, 59, 117, 60, 525, 265};

// The first fill reaches two pixels past the outer box on the right and below, which is what stays
// visible as its shadow.
void draw_title_box(Pc& pc) {
    pc.fill_box(150, 81, 498, 118, plate);
    pc.draw_box(148, 79, 496, 116, 1);
    pc.draw_box(149, 80, 495, 115, 11);
    pc.fill_box(150, 81, 494, 114, panel);
    pc.draw_box(150, 81, 494, 114, edge);
}

// Every character of the name in a colour of its own, 7 (invisible on grey) included.
void print_colourful_title(Game& game) {
    Pc& pc = game.pc;
    pc.locate(title_row, title_column);
    for (const char& c : title_text) {
        pc.set_text_colour(static_cast<int>(pc.random_unit() * 15.0F) + 1);
        pc.print_text(std::string_view(&c, 1), false);
    }
}

void draw_blinking_frame(Pc& pc, int colour) {
    pc.draw_box(155, 193, 491, 225, colour);
    pc.draw_box(156, 194, 490, 224, colour);
}

}  // namespace

void Game::show_information_page() {
    // Free software, and who looks after it; short enough to stay inside the title box.
    static const std::string maker_notice = to_cp437("    Freie Software vom Kavorimentas-Team");
    static const std::string hot_keys = to_cp437("Programm-Abbruch: ALT-E   Ton an/aus: ALT-S");
    const std::string web_line = "     " + to_cp437(settings.web_address);

    pc.fill_box(0, 0, 639, 349, surround);
    draw_page_panel(pc, information_panel);
    draw_title_box(pc);
    print_colourful_title(*this);
    print_at(pc, 8, text_column, maker_notice, 1);
    print_at(pc, 11, text_column, std::string(9, ' '), 9);
    print_at(pc, 12, text_column, web_line, 11);
    print_at(pc, 15, text_column, "", 15);
    print_at(pc, 16, text_column, std::string(12, ' '), 15);
    pc.draw_box(157, 195, 492, 226, 3);
    draw_blinking_frame(pc, 11);
    print_at(pc, 18, 20, hot_keys, 8);

    discard_waiting_keys(pc);
    pc.set_pointer_targets(page_pointer_targets());
    int ticks = 4;
    for (;;) {
        ++ticks;
        pause_seconds(0);
        if (ticks == blink_turns_white) {
            draw_blinking_frame(pc, 15);
            print_colourful_title(*this);
        }
        if (ticks == blink_turns_cyan) {
            draw_blinking_frame(pc, 11);
            ticks = 0;
        }
        if (!pc.read_key().empty()) break;
    }
    restore_title_screen(*this);
}

}  // namespace kav
