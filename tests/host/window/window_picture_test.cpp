// The window's picture: after a resize and changes presented one by one (only what changed is
// drawn), the window shows exactly the whole screen sharply scaled into its area, with black bars.

#include <algorithm>
#include <thread>

#include "host/screen/screen_layout.h"
#include "host/screen/sharp_scaler.h"
#include "window_game.h"

namespace kav {
namespace {

using namespace std::chrono_literals;
using testing::PngImage;
using testing::read_png;

class WindowPicture : public testing::WindowGame {};

TEST_F(WindowPicture, ChangesPresentedOneByOneAddUpToTheWholeScaledScreen) {
    ASSERT_TRUE(title_shown());
    // Smaller than the virtual screen, so that the whole window can be read back.
    ASSERT_EQ(x("xdotool windowsize " + window + " 760 590").status, 0);
    std::this_thread::sleep_for(500ms);
    // The highlight moves twice: two presents of a part of the screen each.
    ASSERT_EQ(x("xdotool key --delay 300 Right Right").status, 0);
    std::this_thread::sleep_for(1500ms);

    const testing::BinaryRun headless = testing::run_headless(
        KAVORIMENTAS_BINARY, dir.path / "headless", "wait 3\npress right\nwait 0.3\npress right\nwait 1.5\nshot menu\n");
    ASSERT_EQ(headless.status, 0) << headless.stderr_text;
    const PngImage screen = read_png((headless.shots / "menu.png").string());
    ASSERT_EQ(screen.width, 640);
    ASSERT_EQ(screen.height, 350);

    // Whatever size the window took: the picture is made for that.
    bool same = false;
    std::string where;
    ASSERT_TRUE(testing::eventually([&] {
        where.clear();
        const testing::RunResult grab = x("import -window " + window + " shot.png");
        if (grab.status != 0) {
            where = "import: " + grab.err;
            return false;
        }
        const PngImage shown = read_png((dir.path / "shot.png").string());
        if (shown.width == 640) {
            where = "the window was not resized";
            return false;
        }
        const ScreenLayout layout = screen_layout(shown.width, shown.height, screen.width, screen.height);
        EXPECT_FALSE(layout.whole) << "a size that is not a whole multiple";
        const SharpScaler scaler(screen.width, screen.height, layout.repeat_x, layout.repeat_y, layout.width,
                                 layout.height);
        std::vector<std::uint32_t> expected(static_cast<std::size_t>(shown.width * shown.height), 0);
        scaler.scale(screen.rgb.data(), expected.data() + layout.y * shown.width + layout.x, shown.width);
        same = shown.rgb == expected;
        int count = 0, left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
        for (std::size_t i = 0; !same && i < expected.size(); ++i) {
            if (shown.rgb[i] == expected[i]) continue;
            const int px = static_cast<int>(i % static_cast<std::size_t>(shown.width));
            const int py = static_cast<int>(i / static_cast<std::size_t>(shown.width));
            ++count;
            left = std::min(left, px);
            right = std::max(right, px);
            top = std::min(top, py);
            bottom = std::max(bottom, py);
        }
        if (!same) {
            where = std::to_string(count) + " pixels in " + std::to_string(left) + "," + std::to_string(top) + " to " +
                    std::to_string(right) + "," + std::to_string(bottom);
        }
        return same;
    })) << where;
    EXPECT_TRUE(same) << "the window differs first at " << where;
    ASSERT_EQ(x("xdotool key alt+e").status, 0);
    EXPECT_EQ(game->wait_for_end(10s), std::optional<int>(0));
}

}  // namespace
}  // namespace kav
