// The window played by mouse clicks alone, as a player without a keyboard would: START on the
// title, the beginner level, a match of three games by clicks on the board's cells, and N at
// the play-again question, which ends the program.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "window_game.h"

namespace kav::testing {
namespace {

using namespace std::chrono_literals;

class WindowClicks : public WindowGame {
protected:
    // A click at screen pixel (x, y) of a 640x`height` mode, in the 640x480 window.
    void click(int x, int y, int height = 480) {
        const int window_y = y * 480 / height;
        ASSERT_EQ(this->x("xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                          std::to_string(window_y) + " click 1")
                      .status,
                  0);
    }

    // The play-again question stands on row 27 (y 416-431) of the game screen, which until then
    // is background all along from column 7 to 45.
    bool play_again_asked() {
        if (x("import -window " + window + " shot.png").status != 0) return false;
        const PngImage shot = read_png((dir.path / "shot.png").string());
        if (shot.width != 640 || shot.height != 480) return false;
        const std::uint32_t background = shot.at(5, 470);
        int drawn = 0;
        for (int y = 416; y < 432; ++y) {
            for (int x = 48; x < 360; ++x) drawn += shot.at(x, y) != background ? 1 : 0;
        }
        return drawn > 200;
    }
};

TEST_F(WindowClicks, AMatchPlayedByClicksToTheResultAndTheEnd) {
    ASSERT_TRUE(title_shown());
    click(490, 175, 350);  // START, from the first button: left once, then Enter
    std::this_thread::sleep_for(4s);
    click(400, 184);  // "(A)nfänger"
    std::this_thread::sleep_for(3s);
    click(300, 100);  // the board's cell 3: three games
    // Each round of clicks tries every cell; the first empty one is the move, the others come
    // while the computer moves and are thrown away, as typed keys are.
    const bool asked = eventually(
        [&] {
            for (int cell = 1; cell <= 9; ++cell) click(100 * ((cell - 1) % 3 + 1), 100 * ((cell - 1) / 3 + 1));
            std::this_thread::sleep_for(1s);
            return play_again_asked();
        },
        120s);
    ASSERT_TRUE(asked) << "the match did not reach its end";
    std::this_thread::sleep_for(3s);  // the question is typed to its end
    click(350, 424);  // "N)"
    const std::optional<int> status = game->wait_for_end(15s);
    ASSERT_TRUE(status) << "N did not end the program";
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(closing_notice_shown()) << out();
    EXPECT_EQ(err(), "");
}

}  // namespace
}  // namespace kav::testing
