#include "game/colours.h"
#include "game/game.h"

namespace kav {

namespace {

constexpr float seconds_per_day = 86400.0F;

}  // namespace

void Game::pause_seconds(int n) {
    const float start = pc.timer_seconds();
    for (;;) {
        float now = pc.timer_seconds();
        // The clock falls back to 0 at midnight; counting on past it keeps the pause its length.
        if (now < start) now += seconds_per_day;
        if (now > start + static_cast<float>(n)) break;
        pc.idle();
    }
}

void Game::type_text(const std::string& cp437, int colour) {
    for (const char& c : cp437) {
        const std::string_view character(&c, 1);
        pc.set_text_colour(colour::white);
        pc.print_text(character, false);
        pause_seconds(0);
        pc.locate(pc.cursor_column() - 1);
        pc.set_text_colour(colour);
        pc.print_text(character, false);
    }
}

}  // namespace kav
