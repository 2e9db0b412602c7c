#include <array>
#include <string>

#include "game/game.h"
#include "game/prompts.h"
#include "game/stone.h"
#include "version.h"
#include "platform/code_page_437.h"
#include "screens/pointer_map.h"
#include "screens/title_parts.h"

namespace kav {

namespace {

using namespace title_colour;

// Codes of a key's last character that the menu answers; an extended key ends in its scan code,
// so the capital letters K and M move like the arrows.
constexpr unsigned char code_left_arrow = 75;
constexpr unsigned char code_right_arrow = 77;
constexpr unsigned char code_digit_4 = '4';
constexpr unsigned char code_digit_6 = '6';
constexpr unsigned char code_enter = 13;

constexpr int button_explanation = 1;
constexpr int button_information = 2;
constexpr int button_start = 3;

int left_of(int selection) { return selection == 1 ? 3 : selection - 1; }
int right_of(int selection) { return selection == 3 ? 1 : selection + 1; }

void draw_panel(Pc& pc) {
    for (int i = 0; i < 4; ++i) pc.draw_box(80 + i, 100 + i, 561 + i, 221 + i, plate);  // shadow
    pc.fill_box(80, 100, 560, 220, panel);
    pc.draw_box(91, 111, 549, 210, edge);
    pc.draw_box(91, 110, 550, 210, plate);
    pc.draw_box(92, 110, 550, 211, plate);
}

void draw_title_bar(Pc& pc) {
    static const std::string version = to_cp437("Version " + std::string(program_version));
    pc.fill_box(108, 121, 531, 143, plate);
    pc.draw_box(112, 124, 419, 140, edge);
    pc.fill_box(113, 125, 419, 140, panel);
    pc.draw_box(423, 124, 527, 140, edge);
    pc.fill_box(424, 125, 527, 140, panel);
    print_at(pc, 10, 24, title_text, 15);
    print_at(pc, 10, 55, version, 11);
}

// A red stone under a green one at the panel's top left corner, over its raised edge.
void draw_corner_stones(Pc& pc) {
    draw_stone(pc, {{85, 105}, 16, red_stone, {1}});
    draw_stone(pc, {{95, 115}, 16, green_stone, {1}});
}

void draw_buttons(Pc& pc) {
    static const auto labels = [] {
        std::array<std::string, title_buttons.size()> converted;
        for (std::size_t i = 0; i < title_buttons.size(); ++i) converted[i] = to_cp437(title_buttons[i].label);
        return converted;
    }();
    for (const TitleButton& button : title_buttons) draw_title_button(pc, button);
    for (std::size_t i = 0; i < title_buttons.size(); ++i) {
        print_at(pc, title_buttons[i].row, title_buttons[i].column, labels[i], 1);
    }
}

void draw_title_screen(Pc& pc) {
    pc.set_screen_mode(ScreenMode::title);
    pc.set_palette(surround, 0);
    pc.fill_box(0, 0, 639, 349, surround);
    // The text cells' background (attribute 0) is made the panels' light grey.
    pc.set_text_colour(15, 7);
    draw_panel(pc);
    draw_title_bar(pc);
    pc.draw_box(81, 101, 560, 220, plate);
    pc.draw_box(80, 100, 561, 221, edge);
    draw_corner_stones(pc);
    draw_buttons(pc);
}

// Attributes 1 to 12 go grey, light blue-grey and grey again. Each phase stays for a display
// frame, which on a modern machine the 36 palette changes alone would not last.
void flash_before_play(Pc& pc) {
    constexpr std::array<int, 3> phases{7, 15, 7};
    for (const int value : phases) {
        for (int attribute = 1; attribute <= 12; ++attribute) pc.set_palette(attribute, value);
        pc.show_frame();
    }
}

}  // namespace

void Game::run_title_menu() {
    draw_title_screen(pc);
    pc.copy_page(0, 1);  // the title without highlight, to come back to after a page
    draw_button_ring(pc, 1, edge);
    selection = 1;

    for (;;) {
        discard_waiting_keys(pc);
        pc.set_pointer_targets(title_pointer_targets(selection));
        bool chosen = false;
        while (!chosen) {
            const KeyText key = wait_for_key(pc);
            const auto code = static_cast<unsigned char>(key.back());
            int moved_to = 0;
            if (code == code_left_arrow || code == code_digit_4) {
                moved_to = left_of(selection);
            } else if (code == code_right_arrow || code == code_digit_6) {
                moved_to = right_of(selection);
            } else if (code == code_enter) {
                chosen = true;
            }
            if (moved_to != 0) {
                const int old = selection;
                selection = moved_to;
                draw_button_ring(pc, selection, edge);
                draw_button_ring(pc, old, plate);
                pc.set_pointer_targets(title_pointer_targets(selection));
            }
        }
        if (selection == button_start) break;
        if (selection == button_information) {
            show_information_page();
        } else if (selection == button_explanation) {
            show_explanation_page();
        }
    }

    flash_before_play(pc);
    set_text_background(pc, 0);
    pc.clear_screen();
}

}  // namespace kav
