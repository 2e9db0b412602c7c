// The game's presenting path driven by keys, for bench/versus_bare.cpp's presents measured from
// outside: the window host and the game's own drawing, a lost match's game screen, and for each
// key one step of what the game does there, presented at the wait that follows as the game
// presents it:
//   flicker  the lost match's background flicker: palette entry 0 takes the next of its
//            values, so every row of the picture changes;
//   blink    the information page's blinking frame: a box of 336x32 in the other of two colours.
// Closing the window ends it.
//   present_driver flicker|blink

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "game/board.h"
#include "game/game.h"
#include "host/window/sdl_host.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/pc.h"

namespace {

using namespace kav;

std::vector<std::filesystem::path> picture_path() {
    std::vector<std::filesystem::path> path{"."};
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) path.push_back(exe.parent_path());
    return path;
}

// The game screen as a lost match leaves it: the board with stones, the score and the keys.
void draw_lost_match(Game& game) {
    game.pc.set_screen_mode(ScreenMode::game);
    game.pc.set_palette(0, 15);
    game.pc.fill_box(47, 47, 355, 351, 3);
    game.draw_game_board();
    game.show_scoreboard();
    game.draw_key_grid();
    for (const int cell : {1, 5, 9, 3}) game.draw_computer_stone(cell_centre(cell));
}

}  // namespace

int main(int argc, char** argv) {
    const bool flicker = argc < 2 || std::strcmp(argv[1], "blink") != 0;
    try {
        SdlHost host;
        PcOptions options;
        options.fonts = load_fonts();
        options.picture_path = picture_path();
        Pc pc(host.services(), std::move(options));
        Game game(pc, GameSettings{"https://kavorimentas.example.org/"});
        pc.on_close_request([&pc] { pc.end_program(0); });
        draw_lost_match(game);
        constexpr std::int32_t flicker_values[] = {7, 0, 7, 15};  // each unlike the one before
        // Counted in keys, not in turns of the loop: every key must change the picture, or a
        // key whose step repeats the last one makes no present and its work is put on the others.
        for (unsigned step = 0;;) {
            if (pc.read_key().empty()) {
                pc.idle();
                continue;
            }
            ++step;
            if (flicker) {
                pc.set_palette(0, flicker_values[step % 4]);
            } else {
                pc.draw_box(152, 100, 487, 131, step % 2 != 0 ? 14 : 15);
            }
            game.pause_seconds(0);
        }
    } catch (const ProgramEnd& end) {
        return end.status;
    } catch (const FatalError& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
