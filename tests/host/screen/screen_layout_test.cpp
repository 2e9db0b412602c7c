#include <gtest/gtest.h>

#include "host/screen/screen_layout.h"

namespace kav {
namespace {

TEST(ScreenLayout, FourByThreeAreaLetterboxedAndWholeMultiplesWhereTheyFit) {
    struct Case {
        int window_w, window_h, source_w, source_h;
        ScreenLayout expected;
    };
    const Case cases[] = {
        {640, 480, 640, 480, {0, 0, 640, 480, 1, 1, true}},
        {1280, 960, 640, 480, {0, 0, 1280, 960, 2, 2, true}},
        {1280, 960, 640, 350, {0, 0, 1280, 960, 2, 3, false}},   // title mode: taller pixels
        {640, 480, 640, 350, {0, 0, 640, 480, 1, 2, false}},
        {1280, 960, 640, 400, {0, 0, 1280, 960, 2, 3, false}},   // text mode
        {1920, 1080, 640, 480, {240, 0, 1440, 1080, 3, 3, false}},  // wide screen: black bars left and right
        {1000, 1000, 640, 480, {0, 125, 1000, 750, 2, 2, false}},   // too far from 640x480 to snap to it
        {1300, 975, 640, 480, {10, 7, 1280, 960, 2, 2, true}},    // close enough to 2x: snap down
        {320, 240, 640, 480, {0, 0, 320, 240, 1, 1, false}},
        {400, 240, 640, 350, {40, 0, 320, 240, 1, 1, false}},
    };
    for (const Case& c : cases) {
        const ScreenLayout got = screen_layout(c.window_w, c.window_h, c.source_w, c.source_h);
        EXPECT_EQ(got.x, c.expected.x) << c.window_w << "x" << c.window_h;
        EXPECT_EQ(got.y, c.expected.y) << c.window_w << "x" << c.window_h;
        EXPECT_EQ(got.width, c.expected.width) << c.window_w << "x" << c.window_h;
        EXPECT_EQ(got.height, c.expected.height) << c.window_w << "x" << c.window_h;
        EXPECT_EQ(got.repeat_x, c.expected.repeat_x) << c.window_w << "x" << c.window_h;
        EXPECT_EQ(got.repeat_y, c.expected.repeat_y) << c.window_w << "x" << c.window_h;
        EXPECT_EQ(got.whole, c.expected.whole) << c.window_w << "x" << c.window_h;
        EXPECT_EQ(got.width * 3, got.height * 4);
    }
}

// A click lands on the pixel drawn under it: corners, the middle of a stretched title screen,
// and nothing in the black border.
TEST(ScreenLayout, WindowPointsMapToThePixelShownThere) {
    struct Case {
        int window_w, window_h, source_w, source_h;
        double x, y;
        std::optional<ScreenPoint> expected;
    };
    const Case cases[] = {
        {640, 480, 640, 480, 0, 0, ScreenPoint{0, 0}},
        {640, 480, 640, 480, 639.9, 479.9, ScreenPoint{639, 479}},
        {1280, 960, 640, 480, 401, 201, ScreenPoint{200, 100}},
        {1280, 960, 640, 350, 640, 480, ScreenPoint{320, 175}},  // title mode: 350 rows in 960
        {1920, 1080, 640, 480, 240, 1079, ScreenPoint{0, 479}},
        {1920, 1080, 640, 480, 239, 500, std::nullopt},    // the bar on the left
        {1920, 1080, 640, 480, 1680, 500, std::nullopt},   // the bar on the right
        {1000, 1000, 640, 480, 500, 124.5, std::nullopt},  // the bar at the top
        {1000, 1000, 640, 480, 500, 125, ScreenPoint{320, 0}},
    };
    for (const Case& c : cases) {
        const ScreenLayout layout = screen_layout(c.window_w, c.window_h, c.source_w, c.source_h);
        EXPECT_EQ(screen_point(layout, c.x, c.y, c.source_w, c.source_h), c.expected)
            << c.window_w << "x" << c.window_h << " at " << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace kav
