#pragma once
// The game: one object holding all of its state, with every routine under its own name.
// The routines are defined in the files of their subsystems (match, board, opponent, screens).

#include <string>

#include "game/board.h"
#include "game/match_state.h"
#include "picture_files.h"
#include "platform/pc.h"

namespace kav {

struct GameSettings {
    std::string web_address;  // the maker's web address, shown in the closing notice and on the information page
};

class Game {
public:
    Game(Pc& pc, GameSettings settings);

    // Program start-up, hot keys and shutdown
    [[noreturn]] void run_program();
    [[noreturn]] void exit_program();
    void toggle_sound();

    // Match and game loop
    [[noreturn]] void play_match();
    void play_game();
    bool coin_flip();  // true: the computer opens
    void click_tones();

    // Level and match-length dialog
    void ask_level_and_games();

    // Pause and typewriter text
    void pause_seconds(int n);
    void type_text(const std::string& cp437, int colour);

    // Board and end-of-game check
    void check_game_end();
    void announce_user_win();
    void announce_computer_win();
    void announce_draw();

    // User move entry
    void user_move();

    // Computer opponent
    void beginner_move();
    void expert_move();
    void draw_computer_stone(Point centre);

    // Game screen
    void draw_game_board();
    void show_scoreboard();
    void draw_key_grid();

    // Title screen, pages, final result screen
    void run_title_menu();
    void show_explanation_page();
    void show_information_page();
    int pick_sweep_colour();
    void show_match_result();
    void celebrate_board();
    void close_board(int first_colour, int second_colour);
    void tile_picture(const PictureStore& picture);

    Pc& pc;
    GameSettings settings;
    MatchState state;
    Board board;
    PictureStore picture_store_1;
    PictureStore picture_store_2;
    int selection = 1;         // highlighted title button
    int last_sweep_pick = 0;   // the explanation page's last sweep colour, 0 for none
};

}  // namespace kav
