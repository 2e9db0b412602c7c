/*
 * Checks screen_layout against a table of window and source sizes, and separately that the area it
 * returns has a 4:3 shape.
 */
#include <gtest/gtest.h>

#include "host/screen_layout.h"

namespace kav {
namespace {

TEST(ScreenLayout, FourByThreeAreaLetterboxedAndWholeMultiplesWhereTheyFit) {
    struct Case {
        int window_w, window_h, source_w, source_h;
        ScreenLayout expected;
    };
    // Expected values run x, y, width, height, repeat_x, repeat_y, whole. For 640x480 in 1920x1080
    // the height limits the area: 1080 * 4 / 3 = 1440 wide, leaving (1920 - 1440) / 2 = 240 on the
    // left, and 1440 / 640 = 2.25 rounds up to 3 repeats. In the 320x240 case both repeats are 1
    // yet whole is false, because the area is smaller than the source.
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
        // Multiplying crosswise tests 4:3 in integers, so no division can round an error away.
        EXPECT_EQ(got.width * 3, got.height * 4);
    }
}

}  // namespace
}  // namespace kav
