// What a host learns of the screen's changes: every changed pixel lies in the area it is told,
// so that rendering only that area keeps its picture the same as rendering the whole screen.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "platform/display_changes.h"

namespace kav {
namespace {

using testing::pattern_fonts;

bool inside(const ScreenArea& area, int x, int y) {
    // The right and bottom edges are exclusive: an area with x 152 and width 336 ends with column
    // 487. An empty area therefore holds no pixel.
    return x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height;
}

// Shows the display as a host does after each step: the changed area only, into the picture
// kept from before. Checks that the picture stays the whole rendering and that no pixel changed
// outside the area.
class IncrementalViewer {
public:
    // Only a reference is kept, so the display must outlive the viewer.
    explicit IncrementalViewer(const Display& display) : display_(display) {}

    // A failed ASSERT or FAIL leaves only this function, not the test that called it, so a long
    // sequence has to ask HasFatalFailure() after each call. last_ then still holds the area of
    // the step before.
    void show(const std::string& step) {
        const ScreenArea area = shown_.take_changes(display_);
        std::vector<std::uint32_t> whole;
        display_.render(whole);
        // The kept picture is empty at the first call, so this also demands that the first area is
        // the whole screen; there are no older pixels to build on.
        if (whole.size() != picture_.size()) {
            ASSERT_EQ(area, (ScreenArea{0, 0, display_.width(), display_.height()})) << step << ": a new size is whole";
        }
        const std::vector<std::uint32_t> before = picture_;
        display_.render(picture_, area);
        ASSERT_EQ(picture_.size(), whole.size()) << step;
        ASSERT_TRUE(picture_ == whole) << step << ": the picture is not the whole rendering";
        // Pixels can be compared by index only while the size is unchanged. After a change of size
        // the check above has already demanded the whole screen.
        if (before.size() == whole.size()) {
            for (int y = 0; y < display_.height(); ++y) {
                for (int x = 0; x < display_.width(); ++x) {
                    const std::size_t i = static_cast<std::size_t>(y * display_.width() + x);
                    if (before[i] != whole[i] && !inside(area, x, y)) {
                        FAIL() << step << ": changed pixel " << x << "," << y << " outside the area";
                    }
                }
            }
        }
        last_ = area;
    }
    const ScreenArea& last() const { return last_; }

private:
    const Display& display_;
    ShownScreen shown_;
    std::vector<std::uint32_t> picture_;
    ScreenArea last_;
};

TEST(DisplayChanges, TheAreaIsTheSmallestRectangleOfWhatChanged) {
    Display display(pattern_fonts());
    IncrementalViewer viewer(display);
    display.set_screen_mode(ScreenMode::game);
    viewer.show("mode");
    EXPECT_EQ(viewer.last(), (ScreenArea{0, 0, 640, 480})) << "a new mode is shown whole";
    viewer.show("nothing");
    EXPECT_TRUE(viewer.last().empty());
    // Both corners belong to the box, so the area is 487 - 152 + 1 = 336 wide and 131 - 100 + 1 =
    // 32 high.
    display.draw_box(152, 100, 487, 131, 14);
    viewer.show("the blinking frame");
    EXPECT_EQ(viewer.last(), (ScreenArea{152, 100, 336, 32}));
    display.draw_box(152, 100, 487, 131, 14);
    viewer.show("the same again");
    EXPECT_TRUE(viewer.last().empty()) << "drawing what is there changes nothing";
    // No pixel changes its attribute here, only the colour that attribute 14 shows. The frame
    // alone uses 14, so the area is again the frame's rectangle.
    display.set_palette(14, 63);
    viewer.show("its colour");
    EXPECT_EQ(viewer.last(), (ScreenArea{152, 100, 336, 32})) << "only the pixels of the attribute";
    display.set_palette(3, 63);
    viewer.show("an attribute no pixel has");
    EXPECT_TRUE(viewer.last().empty());
    display.set_screen_mode(ScreenMode::text);
    viewer.show("text mode");
    // Rows and columns count from 1 and a text cell is 8x16: column 10 starts at x = 9 * 8 = 72,
    // row 3 at y = 2 * 16 = 32. The test glyph reaches both sides and all rows of its cell, so two
    // of them change the full 16x16 pixels.
    display.locate(3, 10);
    display.print_text("HH", false);
    viewer.show("two cells");
    EXPECT_EQ(viewer.last(), (ScreenArea{72, 32, 16, 16}));
}

// Random sequences of every kind of change, in every mode, shown after each step.
TEST(DisplayChanges, RenderingOnlyTheAreaGivesTheWholePicture) {
    for (const ScreenMode mode : {ScreenMode::title, ScreenMode::game, ScreenMode::text}) {
        Display display(pattern_fonts());
        IncrementalViewer viewer(display);
        display.set_screen_mode(mode);
        // The fixed seed gives each mode its own sequence and lets a failing step be repeated with
        // the same build.
        std::mt19937 random(static_cast<unsigned>(mode) + 7);
        auto any = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const std::vector<std::function<void()>> steps = {
            [&] { display.draw_line(any(700) - 30, any(520) - 20, any(700) - 30, any(520) - 20, any(16)); },
            [&] { display.draw_box(any(640), any(480), any(640), any(480), any(16)); },
            [&] { display.fill_box(any(640), any(480), any(640), any(480), any(16)); },
            [&] { display.draw_circle(any(640), any(480), any(120), any(16)); },
            [&] { display.flood_fill(any(640), any(480), any(16), any(16)); },
            [&] { display.set_palette(any(16), mode == ScreenMode::title ? any(64) : any(64) * 65536 + any(64)); },
            [&] { display.reset_palette(); },
            [&] {
                // any(25) gives 0 to 24, and the added 1 moves it to the rows 1 to 25; columns
                // likewise run from 1 to 80.
                display.locate(any(25) + 1, any(80) + 1);
                display.set_text_colour(any(16), any(16));
                // Up to 99 characters from any column can run past the end of an 80-column line,
                // so text beyond the edge is covered too.
                display.print_text(std::string(static_cast<std::size_t>(any(100)), 'H'), any(2) == 0);
            },
            [&] { display.copy_page(any(2), any(2)); },
            [&] { display.clear_screen(); },
        };
        viewer.show("start");
        for (int i = 0; i < 100; ++i) {
            const int step = any(static_cast<int>(steps.size()));
            steps[static_cast<std::size_t>(step)]();
            viewer.show("mode " + std::to_string(static_cast<int>(mode)) + " step " + std::to_string(i) + " kind " +
                        std::to_string(step));
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace kav
