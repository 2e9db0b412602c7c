/*
 * Draws circles, lines, boxes, fills and stored pictures on a fresh display and compares the
 * attributes left on page 0 with exact expectations. screen() supplies a blank display in the
 * wanted mode, and the fixture's helpers turn its pixels into a set of points, an extent or rows
 * of text. Shapes that reach off the screen must be clipped, while a picture that does not fit
 * must be refused with a FatalError. Calls that change nothing are checked through generation(),
 * which must then stay the same.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/errors.h"
#include "display_fixture.h"

namespace kav {
namespace {

using testing::extent_of;
using testing::pixels_of;
using testing::picture_of;
using testing::Points;

// The font is left empty because no test here prints text. Setting the mode gives a screen of
// attribute 0, so each pixel found later in another attribute comes from the test's own drawing.
Display screen(ScreenMode mode) {
    Display display{FontSet{}};
    display.set_screen_mode(mode);
    return display;
}

TEST(DisplayCircle, RadiusSixHasTheSizeOfItsMode) {
    struct Case {
        ScreenMode mode;
        int width, height;
    };
    // A circle is 2 * r + 1 pixels across, thus 13 for radius 6. In the title mode the vertical
    // radius is 6 * 187 / 256 = 4.38, rounded to 4, which gives a height of 9.
    for (const Case c : {Case{ScreenMode::game, 13, 13}, Case{ScreenMode::title, 13, 9}}) {
        Display display = screen(c.mode);
        display.draw_circle(100, 100, 6, 12);
        const auto extent = extent_of(pixels_of(display, 12));
        EXPECT_EQ(extent.width(), c.width);
        EXPECT_EQ(extent.height(), c.height);
        // The two edges lie equally far from the centre only if they add up to twice its
        // coordinate, here 94 + 106 = 200.
        EXPECT_EQ(extent.left + extent.right, 200) << "centred horizontally";
        EXPECT_EQ(extent.top + extent.bottom, 200) << "centred vertically";
    }
}

// In the title mode a circle is an ellipse whose vertical radius is the radius times 187/256,
// rounded to the nearest whole pixel (radius 6 alone cannot tell rounding from cutting off).
TEST(DisplayCircle, TitleModeVerticalRadiusIsRoundedForEveryRadius) {
    struct Case {
        int radius, vertical;
    };
    // 187/256 of 1, 2, 4, 6, 10, 30, 60, 100: 0.73, 1.46, 2.92, 4.38, 7.30, 21.91, 43.83, 73.05.
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{4, 3}, Case{6, 4}, Case{10, 7}, Case{30, 22}, Case{60, 44},
                         Case{100, 73}}) {
        Display display = screen(ScreenMode::title);
        // Row 175 is the middle of the 350 rows, and even radius 100 reaches only rows 102 to 248
        // and columns 200 to 400, so clipping cannot falsify the measured size.
        display.draw_circle(300, 175, c.radius, 12);
        const auto extent = extent_of(pixels_of(display, 12));
        EXPECT_EQ(extent.width(), 2 * c.radius + 1) << "radius " << c.radius;
        EXPECT_EQ(extent.height(), 2 * c.vertical + 1) << "radius " << c.radius;
        EXPECT_EQ(extent.top + extent.bottom, 350) << "radius " << c.radius;
    }
}

TEST(DisplayCircle, SmallCirclesHaveTheirMidpointPixels) {
    Display display = screen(ScreenMode::game);
    display.draw_circle(3, 3, 2, 9);
    // Radius 0 is valid and gives the centre pixel alone, seen at column 10 of the expected
    // picture.
    display.draw_circle(10, 3, 0, 9);
    const std::vector<std::string> expected = {
        "...........",
        "..999......",
        ".9...9.....",
        ".9...9....9",
        ".9...9.....",
        "..999......",
        "...........",
    };
    EXPECT_EQ(picture_of(display, 0, 0, 11, 7), expected);
}

// The outline must be closed for a 4-connected fill, or the stones of the title screen
// and the result screen would flood the whole screen.
TEST(DisplayCircle, OutlinesHoldAFloodFillInBothModes) {
    for (const ScreenMode mode : {ScreenMode::game, ScreenMode::title}) {
        for (const int radius : {1, 6, 16, 20, 30}) {
            Display display = screen(mode);
            display.draw_circle(200, 150, radius, 12);
            display.flood_fill(200, 150, 4, 12);
            const auto filled = extent_of(pixels_of(display, 4));
            const auto ring = extent_of(pixels_of(display, 12));
            // The filled area must stay strictly inside the ring on all four sides. One gap in the
            // outline would let the paint reach the screen's edges, and filled.left would be 0
            // instead of lying right of ring.left.
            EXPECT_GT(filled.left, ring.left) << "radius " << radius;
            EXPECT_LT(filled.right, ring.right) << "radius " << radius;
            EXPECT_GT(filled.top, ring.top) << "radius " << radius;
            EXPECT_LT(filled.bottom, ring.bottom) << "radius " << radius;
        }
    }
}

TEST(DisplayCircle, PartlyOffScreenDrawsTheVisiblePart) {
    Display display = screen(ScreenMode::game);
    display.draw_circle(0, 479, 30, 5);
    const Points points = pixels_of(display, 5);
    ASSERT_FALSE(points.empty());
    const auto extent = extent_of(points);
    // With the centre in the bottom left corner only the upper right quarter shows: columns 0 to
    // 30 and rows 479 - 30 = 449 to 479.
    EXPECT_EQ(extent.left, 0);
    EXPECT_EQ(extent.right, 30);
    EXPECT_EQ(extent.top, 449);
    // Neither circle touches the screen. The first lies wholly beyond the top left corner; the
    // second surrounds the screen, whose farthest point is about 7071 pixels from its centre, well
    // short of the radius 20000.
    display.draw_circle(-1000, -1000, 20, 5);
    display.draw_circle(5000, 5000, 20000, 5);
    EXPECT_EQ(pixels_of(display, 5), points);
}

TEST(DisplayLine, SamePixelsWhicheverEndComesFirst) {
    Display forward = screen(ScreenMode::game);
    forward.draw_line(0, 0, 4, 2, 7);
    // At x = 1 and x = 3 the true line passes exactly between two rows, at 0.5 and 1.5; both ties
    // go to the smaller y.
    const Points expected = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}};
    EXPECT_EQ(pixels_of(forward, 7), expected);

    // The first pair has a tie as well: halfway, at x = 50, the true y is 26.5. Rounding that
    // depended on the direction of drawing would pick different rows there. The others cover a
    // vertical, a horizontal and a steep line.
    for (const auto& [a, b] : std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>>{
             {{10, 40}, {90, 13}}, {{5, 5}, {5, 60}}, {{3, 100}, {300, 100}}, {{50, 50}, {20, 140}}}) {
        Display one = screen(ScreenMode::game);
        Display other = screen(ScreenMode::game);
        one.draw_line(a.first, a.second, b.first, b.second, 7);
        other.draw_line(b.first, b.second, a.first, a.second, 7);
        EXPECT_EQ(pixels_of(one, 7), pixels_of(other, 7));
    }
}

TEST(DisplayLine, HorizontalAndVerticalAreExactAndClipped) {
    Display display = screen(ScreenMode::game);
    display.draw_line(-5, 10, 3, 10, 2);
    display.draw_line(639, 470, 639, 490, 3);
    // Clipping cuts off only the five columns left of the screen; the end point x = 3 still
    // belongs to the line.
    EXPECT_EQ(pixels_of(display, 2), (Points{{0, 10}, {1, 10}, {2, 10}, {3, 10}}));
    Points vertical;
    for (int y = 470; y < 480; ++y) vertical.emplace(639, y);
    EXPECT_EQ(pixels_of(display, 3), vertical);
    // Slope 7/9 through (-100,-100): every drawn pixel within half a pixel of the true line.
    display.draw_line(-100, -100, 800, 600, 4);
    // At x = 28 the true y is -100 + 7 * 128 / 9 = -0.44, which rounds to row 0, while x = 27
    // gives -1.22 and stays above the screen. At x = 639 it is 474.78, still on the screen, so the
    // line leaves through the right edge.
    const Points diagonal = pixels_of(display, 4);
    EXPECT_EQ(diagonal.size(), 639u - 28u + 1u) << "one pixel per column from x = 28, where y reaches 0";
    // Multiplying the distance by 9 keeps the check in whole numbers. Half a pixel is then 4.5, so
    // 5 is the nearest whole limit above it.
    for (const auto& [x, y] : diagonal) EXPECT_LE(std::abs(9 * (y + 100) - 7 * (x + 100)), 5) << x << "," << y;
    // Far-away lines, also ones that cross the screen's width: nothing of them, or one row.
    display.draw_line(-2000000000, -5, 2000000000, -5, 5);
    // This line spans 4000000000 columns, more than a 32-bit int can hold, though each end fits.
    // Of the three lines only this one crosses the screen, hence one row of 640 pixels.
    display.draw_line(-2000000000, 100, 2000000000, 100, 5);
    display.draw_line(700, -2000000000, 700, 2000000000, 5);
    EXPECT_EQ(pixels_of(display, 5).size(), 640u);
}

TEST(DisplayBox, CornersInAnyOrderGiveTheSamePixels) {
    const std::vector<std::array<int, 4>> orders = {{10, 20, 15, 23}, {15, 23, 10, 20}, {10, 23, 15, 20}, {15, 20, 10, 23}};
    Points outline;
    // The corners come with the top and bottom rows, so the sides add only rows 21 and 22.
    for (int x = 10; x <= 15; ++x) outline.insert({{x, 20}, {x, 23}});
    for (int y = 21; y <= 22; ++y) outline.insert({{10, y}, {15, y}});
    for (const auto& [x1, y1, x2, y2] : orders) {
        Display display = screen(ScreenMode::game);
        display.draw_box(x1, y1, x2, y2, 6);
        EXPECT_EQ(pixels_of(display, 6), outline);
        // The fill covers the outline drawn before it, so counting attribute 1 gives the full 6
        // columns by 4 rows.
        display.fill_box(x1, y1, x2, y2, 1);
        EXPECT_EQ(pixels_of(display, 1).size(), 6u * 4u) << "both corners included";
    }
}

TEST(DisplayBox, PartlyOffScreenDrawsTheVisiblePart) {
    struct Case {
        ScreenMode mode;
        int x1, y1, x2, y2;
        std::size_t filled, outlined;
    };
    // In the first case columns and rows 0 to 5 remain, 6 * 6 = 36 pixels; the outline keeps 6 on
    // the right edge and 5 more at the bottom. In the second the top and left edges share one
    // corner: 10 + 10 - 1 = 19. In the title case rows 340 to 349 are left: a top edge of 4 and
    // two sides of 9 more rows each.
    const std::vector<Case> cases = {
        {ScreenMode::game, -10, -10, 5, 5, 36, 11},          // only the right and bottom edges show
        {ScreenMode::game, 630, 470, 700, 900, 10 * 10, 19}, // only the left and top edges show
        {ScreenMode::title, 0, 340, 3, 360, 4 * 10, 4 + 9 * 2},
        {ScreenMode::game, -50, -50, -1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        Display filled = screen(c.mode);
        filled.fill_box(c.x1, c.y1, c.x2, c.y2, 9);
        EXPECT_EQ(pixels_of(filled, 9).size(), c.filled);
        // A second display is needed because the outline would vanish in the fill, which uses the
        // same attribute.
        Display outlined = screen(c.mode);
        outlined.draw_box(c.x1, c.y1, c.x2, c.y2, 9);
        EXPECT_EQ(pixels_of(outlined, 9).size(), c.outlined);
    }
}

TEST(DisplayFloodFill, PaintsOverEverythingInsideTheBorderAndNothingBeyond) {
    Display display = screen(ScreenMode::game);
    display.fill_box(0, 0, 639, 479, 3);     // outside colour that must survive
    display.draw_box(10, 10, 60, 40, 11);   // the border
    display.draw_line(35, 10, 35, 38, 11);  // a wall leaving a gap at the bottom: a U shape
    display.fill_box(15, 15, 20, 20, 5);    // a foreign colour inside
    display.fill_box(40, 15, 45, 20, 4);    // the paint colour already inside
    // Only attribute 11 stops the fill, so it has to paint over this outline and also reach the
    // pixels enclosed by it.
    display.draw_box(48, 25, 55, 30, 7);    // an outline of another colour inside
    // The start lies left of the wall. The right half can be reached only through the single pixel
    // (35, 39) below it.
    display.flood_fill(12, 12, 4, 11);

    for (int y = 11; y <= 39; ++y) {
        for (int x = 11; x <= 59; ++x) {
            if (x == 35 && y <= 38) continue;
            ASSERT_EQ(display.pixel(x, y), 4) << x << "," << y;
        }
    }
    // The border has two rows of 51 pixels and two sides of 29 more. The wall adds 28, rows 11 to
    // 38, as its top pixel is already part of the border.
    EXPECT_EQ(pixels_of(display, 11).size(), 2u * 51 + 2u * 29 + 28u);
    EXPECT_EQ(display.pixel(9, 9), 3);
    EXPECT_EQ(display.pixel(61, 41), 3);
}

TEST(DisplayFloodFill, FillsTheWholeScreenWithoutABorder) {
    Display display = screen(ScreenMode::game);
    // This line is not in the border attribute 9, so the fill crosses it and paints it over.
    display.draw_line(0, 0, 639, 479, 6);
    display.flood_fill(320, 10, 2, 9);
    EXPECT_EQ(pixels_of(display, 2).size(), 640u * 480u);
}

TEST(DisplayFloodFill, StartOnTheBorderOrOffScreenDoesNothing) {
    Display display = screen(ScreenMode::game);
    display.draw_box(10, 10, 20, 20, 11);
    // An unchanged generation tells more than the missing paint: a fill that does nothing must not
    // report a change either.
    const std::uint64_t before = display.generation();
    display.flood_fill(10, 15, 4, 11);
    display.flood_fill(-1, 15, 4, 11);
    display.flood_fill(15, 480, 4, 11);
    EXPECT_TRUE(pixels_of(display, 4).empty());
    EXPECT_EQ(display.generation(), before);
}

// A 9x2 picture: its second byte of each plane row holds only one pixel.
PictureStore two_colour_picture() {
    // The bytes begin with the width and height, low byte first. Each row then holds its four
    // planes one after the other, 9 pixels taking 2 bytes per plane, with the leftmost pixel in
    // the highest bit.
    PictureStore store;
    const std::vector<std::uint8_t> data = {
        9, 0, 2, 0,
        // row 0: attributes 10 5 5 5 5 5 5 5 10 (10 = planes 1 and 3, 5 = planes 0 and 2)
        0x7F, 0x00, 0x80, 0x80, 0x7F, 0x00, 0x80, 0x80,
        // row 1: attributes 0 ... 0 15; the bits beyond the width must be ignored
        0x00, 0xBF, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80,
    };
    std::copy(data.begin(), data.end(), store.bytes.begin());
    return store;
}

TEST(DisplayPutImage, DecodesThePlanesAndCoversTheRectangle) {
    Display display = screen(ScreenMode::game);
    // A background of 7 makes it visible that pixels of attribute 0 are drawn as well: the dots in
    // the expected rows have replaced it.
    display.fill_box(0, 0, 20, 10, 7);
    display.put_image(3, 4, two_colour_picture());
    const std::vector<std::string> expected = {
        "777777777777777",
        "777a5555555a777",
        "777........f777",
        "777777777777777",
    };
    EXPECT_EQ(picture_of(display, 0, 3, 15, 4), expected);
}

TEST(DisplayPutImage, RefusesAPictureThatLeavesTheScreen) {
    struct Case {
        ScreenMode mode;
        int x, y;
        bool fits;
    };
    // The picture is 9x2, so x = 631 and y = 478 end exactly at 640 and 480, and one step further
    // fails. The title mode has 350 rows, which makes 348 its last valid y. The text mode takes no
    // picture at any position.
    const std::vector<Case> cases = {
        {ScreenMode::game, 631, 478, true},  {ScreenMode::game, -1, 0, false}, {ScreenMode::game, 0, -1, false},
        {ScreenMode::game, 632, 0, false},   {ScreenMode::game, 0, 479, false}, {ScreenMode::title, 0, 348, true},
        {ScreenMode::title, 0, 349, false},  {ScreenMode::text, 0, 0, false},
    };
    for (const Case& c : cases) {
        Display display = screen(c.mode);
        if (c.fits) {
            EXPECT_NO_THROW(display.put_image(c.x, c.y, two_colour_picture()));
        } else {
            try {
                display.put_image(c.x, c.y, two_colour_picture());
                ADD_FAILURE() << "accepted " << c.x << "," << c.y;
            } catch (const FatalError& error) {
                EXPECT_EQ(std::string(error.what()), "Unzulässiger Funktionsaufruf");
            }
        }
    }
}

TEST(DisplayPutImage, RefusesAStoreThatCannotHoldItsPicture) {
    struct Case {
        int w, h;
        bool fits;
    };
    // 24x67 fills the store exactly; one more row does not fit.
    for (const Case c : {Case{24, 67, true}, Case{24, 68, false}, Case{0, 5, false}, Case{5, 0, false},
                         Case{65535, 65535, false}}) {
        // A width of 24 needs 3 bytes per plane, thus 12 per row for the four planes. With the 4
        // bytes of the header, 67 rows take 808 bytes and 68 rows take 820.
        PictureStore store;
        store.bytes[0] = static_cast<std::uint8_t>(c.w & 0xFF);
        store.bytes[1] = static_cast<std::uint8_t>(c.w >> 8);
        store.bytes[2] = static_cast<std::uint8_t>(c.h & 0xFF);
        store.bytes[3] = static_cast<std::uint8_t>(c.h >> 8);
        Display display = screen(ScreenMode::game);
        if (c.fits) {
            EXPECT_NO_THROW(display.put_image(0, 0, store));
        } else {
            try {
                display.put_image(0, 0, store);
                ADD_FAILURE() << "accepted " << c.w << "x" << c.h;
            } catch (const FatalError& error) {
                // Only the beginning is compared, since a detail in brackets follows here. The
                // refusal for a position off the screen has the bare message.
                EXPECT_EQ(std::string(error.what()).rfind("Unzulässiger Funktionsaufruf (", 0), 0u) << error.what();
            }
        }
    }
}

TEST(DisplayCopyPage, StoresAndRestoresTheTitleScreen) {
    Display display = screen(ScreenMode::title);
    display.fill_box(5, 5, 50, 50, 13);
    display.copy_page(0, 1);
    display.fill_box(0, 0, 639, 349, 2);
    // Restoring a page changes what is shown, so the generation must grow, or a host that relies
    // on it would keep the old picture.
    const std::uint64_t before = display.generation();
    display.copy_page(1, 0);
    EXPECT_GT(display.generation(), before);
    EXPECT_EQ(pixels_of(display, 13).size(), 46u * 46u);
    // The whole page comes back, not only the box: this pixel was 2 after the fill and is blank
    // again.
    EXPECT_EQ(display.pixel(100, 100), 0);

    Display game = screen(ScreenMode::game);
    game.fill_box(5, 5, 50, 50, 13);
    // Both directions are tried; copying a blank second page to the front would have wiped out the
    // box.
    game.copy_page(1, 0);
    game.copy_page(0, 1);
    EXPECT_EQ(pixels_of(game, 13).size(), 46u * 46u) << "the game mode has one page; copying is ignored";
}

}  // namespace
}  // namespace kav
