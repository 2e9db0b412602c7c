#include <utility>

#include "game/colours.h"
#include "game/game.h"
#include "platform/code_page_437.h"
#include "platform/pc_keys.h"

namespace kav {

Game::Game(Pc& pc_, GameSettings settings_) : pc(pc_), settings(std::move(settings_)) {}

void Game::run_program() {
    // The pictures come first: a missing file must end the run before anything is changed.
    pc.load_picture(picture_files[0], picture_store_1);
    pc.load_picture(picture_files[1], picture_store_2);

    state.saved_key_flags = pc.key_flags();
    pc.set_key_flags(0);

    // Both hot keys are pressed with Alt alone.
    pc.hot_key(key_flag::alt, scan_code::e, [this] { exit_program(); });
    pc.hot_key(key_flag::alt, scan_code::s, [this] { toggle_sound(); });
    // Closing the window is the same as Alt+E.
    pc.on_close_request([this] { exit_program(); });

    state.sound_on = switched::on;

    run_title_menu();

    pc.set_screen_mode(ScreenMode::game);
    pc.set_palette(0, 15);  // red 15, green 0, blue 0: the dark red background
    pc.fill_box(47, 47, 355, 351, colour::cyan);

    play_match();
}

void Game::exit_program() {
    static const std::string notice = to_cp437("Unsere aktuelle Freeware finden Sie im Internet:");

    pc.set_key_flags(state.saved_key_flags);
    pc.set_screen_mode(ScreenMode::text);
    pc.reset_palette();
    pc.set_text_colour(7, 0);
    pc.clear_screen();

    pc.print_text("");
    pc.print_text(notice);
    pc.print_text("");
    pc.print_text(to_cp437(settings.web_address));
    pc.print_text("");

    pc.end_program(0);
}

void Game::toggle_sound() {
    // The signals sound whatever the new setting is: they are how the player hears the switch.
    if (state.sound_on == switched::on) {
        state.sound_on = switched::off;
        pc.play_tone(160, 0.8F);
        pc.play_tone(80, 1.0F);
        pc.play_tone(40, 0.5F);
    } else {
        state.sound_on = switched::on;
        pc.play_tone(300, 0.2F);
        pc.play_tone(400, 0.4F);
        pc.play_tone(500, 0.8F);
    }
}

}  // namespace kav
