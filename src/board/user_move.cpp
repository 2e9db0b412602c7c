#include "game/click_tone.h"
#include "game/game.h"
#include "game/prompts.h"
#include "game/side_labels.h"
#include "game/stone.h"

namespace kav {

void Game::user_move() {
    const Point none{0, 0};

    Point centre = none;
    do {
        // Keys typed ahead, for instance during the computer's move, are not moves.
        discard_waiting_keys(pc);
        const KeyText key = wait_for_key(pc);
        // An extended key counts by its scan code, the last of its two characters.
        const char last = key.back();
        if (last >= '1' && last <= '9') {
            const int cell = last - '0';
            if (board[cell] == empty_cell) {
                board[cell] = user_stone;
                centre = cell_centre(cell);
            }
        }
    } while (centre == none);

    draw_stone(pc, {centre, board_stone_radius, green_stone, board_stone_shadows});

    if (state.sound_on == switched::on) {
        pc.play_tone(click_tone_hz(pc.random_unit()), 0.6F);
    }

    // Ends the white highlight of the label when the user opened the game.
    pc.locate(user_label.row, user_label.column);
    pc.set_text_colour(user_label.colour);
    pc.print_text(user_label.word);
}

}  // namespace kav
