#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/colours.h"
#include "game/game.h"
#include "platform/code_page_437.h"

namespace kav {

namespace {

constexpr int sentence_colour = colour::light_blue;

constexpr std::string_view melody_user_won =
    "MB O2 L60 CC+EeFgDd+Gg+EfAa+Fgbcgg+ O2 L10 D cc L4 c O4 L30 ccccccccc L30 ddddddddddddddd";
constexpr std::string_view melody_computer_won = "MB L4 O1 C O0 L10 BAA-gg-fe-dl1d-";
constexpr std::string_view melody_draw = "O2 L4 CCC";

// The celebration's colours, cells 1 to 9.
constexpr int region_border = colour::light_cyan;
constexpr std::array<Point, 9> region_starts{{
    {70, 80}, {170, 80}, {270, 80}, {70, 180}, {170, 180}, {270, 180}, {70, 280}, {170, 280}, {270, 280},
}};
constexpr std::array<int, 9> region_colours{9, 12, 14, 15, 4, 1, 3, 2, 13};
constexpr std::array<int, 9> ring_colours{1, 2, 3, 4, 5, 6, 9, 10, 12};
constexpr std::array<int, 9> disc_colours{5, 1, 4, 10, 14, 15, 12, 11, 5};
constexpr int disc_radius = 30;
constexpr int random_rounds = 5;

// Game-mode palette values of the background flicker: very dark red, black, very dark red and
// the usual dark red background, which is what remains.
constexpr std::array<std::int32_t, 4> flicker_values{7, 0, 7, 15};
constexpr int flicker_rounds = 6;

// 8 tiles of 35 pixels across and 7 of 40 down fill the 280 x 280 block inside the frame.
constexpr int tile_step_x = 35;
constexpr int tile_step_y = 40;
constexpr int tile_block = 280;

int random_paint(Pc& pc) { return static_cast<int>(pc.random_unit() * 10.0F) + 1; }

// Each fill stays for a display frame, so that the colours can be seen changing.
void paced_fill(Pc& pc, Point from, int paint, int border) {
    pc.flood_fill(from.x, from.y, paint, border);
    pc.show_frame();
}

void flicker_background(Game& game) {
    for (int round = 0; round < flicker_rounds; ++round) {
        for (const std::int32_t value : flicker_values) {
            game.pc.set_palette(0, value);
            game.pause_seconds(0);
        }
    }
}

void silence_speaker(Pc& pc) { pc.play_tone(0, 0.0F); }

}  // namespace

void Game::show_match_result() {
    static const std::string user_won = to_cp437("Sie haben den Computer geschlagen!");
    static const std::string computer_won = to_cp437("Sie haben gegen den Computer verloren!");
    static const std::string drawn = to_cp437("Sie haben ein Unentschieden erzielt!");

    // No animation moves the cursor: the sentence is typed here afterwards.
    pc.locate(25, 7);

    if (state.computer_wins < state.user_wins) {
        if (state.level == level::expert) celebrate_board();
        type_text(user_won, sentence_colour);
        if (state.sound_on == switched::on) pc.play_melody(melody_user_won);
    }
    if (state.computer_wins > state.user_wins) {
        flicker_background(*this);
        close_board(colour::light_red, colour::red);
        silence_speaker(pc);  // whatever sound_on is: drops the curtain's queued tones
        tile_picture(picture_store_1);
        type_text(computer_won, sentence_colour);
        if (state.sound_on == switched::on) pc.play_melody(melody_computer_won);
    }
    if (state.computer_wins == state.user_wins) {
        close_board(colour::cyan, colour::blue);
        silence_speaker(pc);
        tile_picture(picture_store_2);
        type_text(drawn, sentence_colour);
        if (state.sound_on == switched::on) pc.play_melody(melody_draw);
    }
}

void Game::celebrate_board() {
    draw_game_board();
    // The innermost frame ring joins the light cyan separators: nine closed regions.
    pc.draw_box(51, 51, 351, 347, region_border);

    for (int round = 0; round < random_rounds; ++round) {
        for (const Point start : region_starts) paced_fill(pc, start, random_paint(pc), region_border);
    }
    for (std::size_t cell = 0; cell < region_starts.size(); ++cell) {
        paced_fill(pc, region_starts[cell], region_colours[cell], region_border);
    }

    // A disc in its ring colour over each cell; paint 0 draws a random colour once the ring stands.
    const auto disc = [this](int k, int paint) {
        const Point centre = cell_centre(k);
        const int ring = ring_colours[static_cast<std::size_t>(k - 1)];
        pc.draw_circle(centre.x, centre.y, disc_radius, ring);
        paced_fill(pc, centre, paint != 0 ? paint : random_paint(pc), ring);
    };
    for (int round = 0; round < random_rounds; ++round) {
        for (int k = 1; k <= 9; ++k) disc(k, 0);
    }
    for (int k = 1; k <= 9; ++k) disc(k, disc_colours[static_cast<std::size_t>(k - 1)]);
}

void Game::close_board(int first_colour, int second_colour) {
    int right = 350;
    int top = 52;
    int bottom = 346;
    for (int left = 52; left <= 200; ++left) {
        pc.draw_box(left, top, right, bottom, first_colour);
        // The tone sets the pace; without sound each ring shows in its first colour for one
        // display frame instead.
        if (state.sound_on == switched::on) {
            pc.play_tone(right, 0.4F);
        } else {
            pc.show_frame();
        }
        pc.draw_box(left, top, right, bottom, second_colour);
        --right;
        ++top;
        --bottom;
    }
}

void Game::tile_picture(const PictureStore& picture) {
    for (int y = 1; y <= tile_block; y += tile_step_y) {
        for (int x = 1; x <= tile_block; x += tile_step_x) pc.put_image(x + 57, y + 60, picture);
    }
}

}  // namespace kav
