/*
 * Drives a Display through its calls and checks what comes out of render, pixel and the state
 * getters. Pixels hold attributes from 0 to 15, and a palette turns these into 0xRRGGBB values
 * when the picture is rendered, so a palette change recolours what is already drawn. The helpers
 * read colours back through that whole path. The tests cover the state after a mode change, the
 * palette scales of the title and game modes, rejected arguments, and the generation counter that
 * rises with visible changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"

namespace kav {
namespace {

// Renders the whole picture for one pixel, so it is too slow for loops over the screen. Rows
// follow each other without padding, and at() throws if the position lies outside the rendered
// picture.
std::uint32_t rendered_pixel(const Display& display, int x, int y) {
    std::vector<std::uint32_t> rgb;
    display.render(rgb);
    return rgb.at(static_cast<std::size_t>(y * display.width() + x));
}

// The colour an attribute shows, seen through a pixel drawn in it.
std::uint32_t shown(Display& display, int attribute) {
    // Overwrites the top left pixel, so call this before drawing a picture that is to be checked.
    display.fill_box(0, 0, 0, 0, attribute);
    return rendered_pixel(display, 0, 0);
}

TEST(DisplayModes, SizesAndStartState) {
    struct Case {
        ScreenMode mode;
        int width, height;
    };
    Display display{FontSet{}};
    EXPECT_EQ(display.mode(), ScreenMode::text);
    for (const Case c : {Case{ScreenMode::title, 640, 350}, Case{ScreenMode::game, 640, 480},
                         Case{ScreenMode::text, 640, 400}}) {
        // One display goes through all the modes, and it is put out of its start state before each
        // change. The box runs down to row 479 even while the picture is only 350 or 400 rows
        // high, so fill_box has to accept corners beyond the edge.
        display.fill_box(0, 0, 639, 479, 5);
        display.set_text_colour(3);
        display.locate(5, 5);
        display.set_palette(2, 1);
        display.set_screen_mode(c.mode);
        EXPECT_EQ(display.mode(), c.mode);
        EXPECT_EQ(display.width(), c.width);
        EXPECT_EQ(display.height(), c.height);
        std::vector<std::uint32_t> rgb;
        display.render(rgb);
        EXPECT_EQ(rgb.size(), static_cast<std::size_t>(c.width * c.height));
        EXPECT_EQ(display.pixel(10, 10), 0);
        EXPECT_EQ(display.text_colour(), 15);
        EXPECT_EQ(display.cursor_row(), 1);
        EXPECT_EQ(display.cursor_column(), 1);
    }
}

TEST(DisplayModes, DefaultColoursAreTheSixteenPcColours) {
    const std::vector<std::uint32_t> standard = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
    };
    for (const ScreenMode mode : {ScreenMode::title, ScreenMode::game}) {
        Display display{FontSet{}};
        display.set_screen_mode(mode);
        // A fresh display per mode means these colours come from the mode change alone, with no
        // set_palette before it.
        for (int attribute = 0; attribute < 16; ++attribute) {
            EXPECT_EQ(shown(display, attribute), standard[static_cast<std::size_t>(attribute)]) << attribute;
        }
    }
}

// Every pixel shows the colour of its own attribute, beside neighbours of every other one and in
// runs of one attribute from one to eleven pixels long, in the whole picture and in areas that
// begin and end on odd and even columns.
TEST(DisplayModes, EachPixelShowsItsAttributesColour) {
    Display display{FontSet{}};
    display.set_screen_mode(ScreenMode::game);
    std::vector<std::uint32_t> colours;
    // The colours are collected before the picture is drawn, because shown() paints over pixel (0,
    // 0).
    for (int attribute = 0; attribute < 16; ++attribute) colours.push_back(shown(display, attribute));
    // The run length is 1 + y % 11. Each new run adds 7, which has no common factor with 16, so
    // the runs of a row go through all the attributes; the other two terms shift the pattern
    // between rows and every 16 columns. For x = 25, y = 2 the run length is 3, and 25 / 3 = 8
    // gives (56 + 6 + 1) % 16 = 15.
    auto attribute_at = [](int x, int y) { return (x / (1 + y % 11) * 7 + y * 3 + x / 16) % 16; };
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) display.fill_box(x, y, x, y, attribute_at(x, y));
    }
    const std::vector<ScreenArea> areas = {{0, 0, 640, 480}, {1, 2, 5, 3}, {2, 0, 7, 1}, {639, 479, 1, 1}, {3, 9, 29, 13}};
    for (const ScreenArea& area : areas) {
        // The filler is none of the sixteen default colours, so a pixel written outside the area,
        // or left out inside it, shows up. The buffer keeps the full screen layout even when a
        // small area is rendered.
        std::vector<std::uint32_t> rgb(640 * 480, 0x123456);
        display.render(rgb, area);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                // The right and lower edges are excluded: {1, 2, 5, 3} covers columns 1 to 5 and
                // rows 2 to 4.
                const bool inside = x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height;
                const std::uint32_t expected =
                    inside ? colours[static_cast<std::size_t>(attribute_at(x, y))] : 0x123456u;
                // ASSERT stops at the first wrong pixel; otherwise one fault could print a message
                // for each of 307200 pixels.
                ASSERT_EQ(rgb[static_cast<std::size_t>(y * 640 + x)], expected)
                    << x << "," << y << " rendering " << area.x << "," << area.y << " " << area.width << "x"
                    << area.height;
            }
        }
    }
}

TEST(DisplayModes, PaletteValuesOfEachMode) {
    struct Case {
        ScreenMode mode;
        int attribute;
        std::int32_t value;
        std::uint32_t rgb;
    };
    // Title values are six bits: 1, 2 and 4 add 0xAA to blue, green and red, while 8, 16 and 32
    // add 0x55. So 36 = 4 + 32 gives red 0xAA + 0x55 = 0xFF. Game values are red + 256 * green +
    // 65536 * blue, each part from 0 to 63. The same 7 is therefore light grey in the title mode
    // and a dark red, (7*255+31)/63 = 28 = 0x1C, in the game mode.
    const std::vector<Case> cases = {
        {ScreenMode::title, 13, 0, 0x000000},          // the title's black surround
        {ScreenMode::title, 0, 7, 0xAAAAAA},           // light grey text background
        {ScreenMode::title, 3, 36, 0xFF0000},          // strong and weak red together
        {ScreenMode::title, 3, 9, 0x0000FF},           // strong and weak blue together
        {ScreenMode::title, 3, 16, 0x005500},          // weak green alone
        {ScreenMode::game, 0, 15, 0x3D0000},           // the dark red background, (15*255+31)/63 = 61
        {ScreenMode::game, 5, 65536 * 63 + 256 * 1, 0x0004FF},
        {ScreenMode::game, 5, 7, 0x1C0000},
    };
    for (const Case& c : cases) {
        Display display{FontSet{}};
        display.set_screen_mode(c.mode);
        display.fill_box(0, 0, 9, 9, c.attribute);
        // The box is drawn first, so the new colour must reach pixels that are already on the
        // screen.
        display.set_palette(c.attribute, c.value);
        EXPECT_EQ(display.palette(c.attribute), c.value);
        EXPECT_EQ(rendered_pixel(display, 5, 5), c.rgb) << "attribute " << c.attribute << " value " << c.value;
        display.reset_palette();
        EXPECT_NE(rendered_pixel(display, 5, 5), c.rgb) << "reset_palette brings the default back";
    }
}

TEST(DisplayModes, BadAttributesAndValuesAreIgnored) {
    struct Case {
        ScreenMode mode;
        int attribute;
        std::int32_t value;
    };
    const std::vector<Case> cases = {
        {ScreenMode::title, 16, 1}, {ScreenMode::title, -1, 1}, {ScreenMode::title, 2, 64},
        {ScreenMode::title, 2, -1}, {ScreenMode::game, 2, 64},  {ScreenMode::game, 2, 65536 * 64},
        {ScreenMode::game, 2, -1},
    };
    for (const Case& c : cases) {
        Display display{FontSet{}};
        display.set_screen_mode(c.mode);
        const std::int32_t before = display.palette(2);
        const std::uint64_t generation = display.generation();
        display.set_palette(c.attribute, c.value);
        EXPECT_EQ(display.palette(2), before);
        // For the attributes 16 and -1 the palette check on entry 2 says little; the unchanged
        // generation shows that the call altered nothing.
        EXPECT_EQ(display.generation(), generation);
    }
    Display display{FontSet{}};
    display.set_screen_mode(ScreenMode::game);
    display.set_text_colour(16);
    display.set_text_colour(-1);
    EXPECT_EQ(display.text_colour(), 15);
    for (const int colour : {-1, 16}) {
        display.fill_box(0, 0, 5, 5, colour);
        display.draw_line(0, 0, 5, 5, colour);
        display.draw_circle(9, 9, 3, colour);
        // No pixel has the border attribute 1, so a fill that went ahead would spread as far as
        // (0, 0), the pixel checked below. The box and the line would cover it too.
        display.flood_fill(2, 2, colour, 1);
    }
    EXPECT_EQ(display.pixel(0, 0), 0);
}

TEST(DisplayModes, TextBackgroundDependsOnTheMode) {
    Display title{FontSet{}};
    title.set_screen_mode(ScreenMode::title);
    title.set_text_colour(4, 7);
    EXPECT_EQ(title.text_colour(), 4);
    EXPECT_EQ(title.palette(0), 7) << "the title mode's background is palette entry 0";

    Display game{FontSet{}};
    game.set_screen_mode(ScreenMode::game);
    game.set_palette(0, 15);
    game.set_text_colour(2, 7);
    EXPECT_EQ(game.text_colour(), 2);
    EXPECT_EQ(game.palette(0), 15) << "ignored in the game mode";
    game.print_text(" ", false);
    // The blank leaves attribute 0 in its cell, and entry 0 still holds 15, not the 7 passed with
    // the text colour.
    EXPECT_EQ(rendered_pixel(game, 3, 3), 0x3D0000u) << "a printed cell shows the dark red background";
}

TEST(DisplayModes, GenerationGrowsWithEveryVisibleChange) {
    Display display{FontSet{}};
    display.set_screen_mode(ScreenMode::title);
    // The steps share one display and run in this order. The palette reset follows a palette
    // change so that it has something to undo, and the fill needs the circle drawn just before it
    // as its border.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"mode", [&] { display.set_screen_mode(ScreenMode::game); }},
        {"palette", [&] { display.set_palette(0, 15); }},
        {"reset palette", [&] { display.reset_palette(); }},
        {"box", [&] { display.fill_box(1, 1, 3, 3, 4); }},
        {"line", [&] { display.draw_line(10, 1, 20, 1, 4); }},
        {"circle", [&] { display.draw_circle(50, 50, 5, 4); }},
        {"fill", [&] { display.flood_fill(50, 50, 2, 4); }},
        {"text", [&] { display.print_text(" H", false); }},
        {"clear", [&] { display.clear_screen(); }},
        {"title palette via text colour", [&] {
             display.set_screen_mode(ScreenMode::title);
             // The mode change raises the counter by itself, so a second reading is taken after it
             // to test the text colour alone.
             const std::uint64_t after_mode = display.generation();
             display.set_text_colour(15, 7);
             EXPECT_GT(display.generation(), after_mode);
         }},
        {"text mode", [&] { display.set_screen_mode(ScreenMode::text); }},
        {"text cell", [&] { display.print_text("H", false); }},
    };
    for (const auto& [what, change] : changes) {
        const std::uint64_t before = display.generation();
        change();
        EXPECT_GT(display.generation(), before) << what;
    }
}

}  // namespace
}  // namespace kav
