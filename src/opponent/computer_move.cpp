/*
 * Shows and sounds a computer move whose stone is already in the board.
 */
#include "opponent/computer_move.h"

#include <cmath>

#include "game/side_labels.h"

namespace kav {

void finish_computer_move(Game& game, int cell) {
    Pc& pc = game.pc;
    game.draw_computer_stone(cell_centre(cell));
    // With sound off no random number is drawn, so the switch also shifts the sequence that later
    // moves use.
    if (game.state.sound_on == 1) {
        const float r = pc.random_unit();
        pc.play_tone(37 + static_cast<int>(std::floor(200.0 * r)), 0.03F);
    }
    pc.locate(computer_label.row, computer_label.column);
    pc.set_text_colour(computer_label.colour);
    pc.print_text(computer_label.word);
}

}  // namespace kav
