/*
 * Shows a computer move that the caller has already entered in the board; the board itself is not
 * changed here.
 */
#include "opponent/computer_move.h"

#include "game/click_tone.h"
#include "game/side_labels.h"

namespace kav {

void finish_computer_move(Game& game, int cell) {
    Pc& pc = game.pc;
    game.draw_computer_stone(cell_centre(cell));
    // With the sound off no random number is drawn, so later draws differ.
    if (game.state.sound_on == switched::on) {
        pc.play_tone(click_tone_hz(pc.random_unit()), 0.03F);
    }
    pc.locate(computer_label.row, computer_label.column);
    pc.set_text_colour(computer_label.colour);
    pc.print_text(computer_label.word);
}

}  // namespace kav
