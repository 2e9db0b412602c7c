// The title screen as drawn, the menu's keys and the START flash.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "screens/screens_support.h"
#include "screens/title_parts.h"
#include "support/game_harness.h"
#include "support/trace_reading.h"
#include "platform/code_page_437.h"

namespace kav::testing {
namespace {

struct Probe {
    int x, y, attribute;
    const char* what;
};

// Left alone, a run of the title menu ends with the script, leaving the title on the screen.
void run_menu(GameHarness& h) { EXPECT_EQ(h.run([&] { h.game.run_title_menu(); }), 0); }

TEST(TitleScreen, PanelShadowAndTitleBar) {
    GameHarness h("");
    run_menu(h);
    ASSERT_EQ(h.display().mode(), ScreenMode::title);
    EXPECT_EQ(h.display().palette(13), 0);
    const std::array<Probe, 30> probes{{
        {0, 0, 13, "surround, top left"},
        {639, 349, 13, "surround, bottom right"},
        {563, 150, 8, "shadow, right"},
        {565, 150, 13, "beyond the shadow"},
        {300, 223, 8, "shadow, bottom"},
        {300, 225, 13, "below the shadow"},
        {561, 150, 15, "outer edge, right"},
        {300, 221, 15, "outer edge, bottom"},
        {300, 100, 15, "outer edge, top"},
        {80, 150, 15, "outer edge, left"},
        {81, 150, 8, "dark line inside the left edge"},
        {300, 101, 8, "dark line inside the top edge"},
        {300, 150, 7, "panel"},
        {300, 110, 8, "inner frame, dark top"},
        {300, 111, 15, "inner frame, white top"},
        {549, 150, 15, "inner frame, white right"},
        {550, 150, 8, "inner frame, dark right"},
        {92, 150, 8, "inner frame, dark left"},
        {300, 210, 8, "inner frame, dark bottom"},
        {300, 211, 8, "inner frame, second dark bottom"},
        {150, 122, 8, "title bar above the strips"},
        {112, 130, 15, "left strip, white left edge"},
        {300, 124, 15, "left strip, white top edge"},
        {150, 130, 7, "left strip"},
        {150, 140, 7, "left strip, bottom row filled over its edge"},
        {421, 130, 8, "bar between the strips"},
        {423, 130, 15, "right strip, white left edge"},
        {425, 130, 7, "right strip"},
        {530, 122, 8, "bar right of the strips"},
        {300, 142, 8, "bar below the strips"},
    }};
    for (const Probe& p : probes) EXPECT_EQ(h.pixel(p.x, p.y), p.attribute) << p.what << " at " << p.x << "," << p.y;

    // The version's last cell (column 66, x 520 to 527) ends where the light grey strip ends.
    for (int y = 126; y <= 139; ++y) EXPECT_EQ(h.pixel(528, y), 8) << y;
}

TEST(TitleScreen, StonesAndTexts) {
    GameHarness h("");
    run_menu(h);
    // Circles are flattened in the title mode: a radius of 16 is 12 pixels high.
    const std::array<Probe, 7> stones{{
        {69, 105, 12, "red stone's ring, left"},
        {75, 100, 4, "red stone"},
        {100, 118, 2, "green stone, painted over the red one"},
        {111, 115, 10, "green stone's ring, right"},
        {95, 127, 10, "green stone's ring, bottom"},
        {96, 128, 2, "green stone's shadow ring, bottom"},
        {95, 129, 7, "panel below the stones"},
    }};
    for (const Probe& p : stones) EXPECT_EQ(h.pixel(p.x, p.y), p.attribute) << p.what;

    struct Text {
        int row, column;
        const char* text;
        int colour;
    };
    const std::array<Text, 5> texts{{
        {10, 24, "K A V O R I M E N T A S", 15},
        {10, 55, "Version 1.99", 11},
        {13, 16, "Erklärung", 1},
        {13, 36, "Information", 1},
        {13, 60, "START", 1},
    }};
    for (const Text& t : texts) {
        EXPECT_EQ(h.text_at(t.row, t.column, static_cast<int>(to_cp437(t.text).size())), t.text);
        EXPECT_EQ(h.text_colour_at(t.row, t.column), t.colour) << t.text;
    }
    // Attribute 0, the text cells' background, shows the panels' light grey.
    EXPECT_EQ(h.display().palette(0), 7);
}

// The layers of a button from its outer ring inwards, along its left and top sides (at the face's
// last row and a column left of the label) and its right and bottom sides.
void expect_button(const GameHarness& h, int number, int ring) {
    const TitleButton& b = title_button(number);
    const int row_y = b.y2 - 4;   // the face's bottom row, below the label's cells
    const int column_x = b.x1 + 6;
    const std::array<int, 6> from_outside{ring, 7, 8, 8, 15, 7};  // ring, gap, plate, plate, white edge, face
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(h.pixel(b.x1 + i, row_y), from_outside[static_cast<std::size_t>(i)]) << "button " << number << " left +" << i;
        EXPECT_EQ(h.pixel(column_x, b.y1 + i), from_outside[static_cast<std::size_t>(i)]) << "button " << number << " top +" << i;
    }
    // No white edge on the right and at the bottom: the face covers it.
    const std::array<int, 5> from_inside{7, 8, 8, 7, ring};  // face, plate, plate, gap, ring
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(h.pixel(b.x2 - 4 + i, row_y), from_inside[static_cast<std::size_t>(i)]) << "button " << number << " right -" << 4 - i;
        EXPECT_EQ(h.pixel(column_x, b.y2 - 4 + i), from_inside[static_cast<std::size_t>(i)]) << "button " << number << " bottom -" << 4 - i;
    }
}

void expect_highlight(const GameHarness& h, int selection) {
    for (int number = 1; number <= 3; ++number) expect_button(h, number, number == selection ? 15 : 8);
}

TEST(TitleScreen, ButtonsWithTheFirstHighlighted) {
    GameHarness h("");
    run_menu(h);
    EXPECT_EQ(h.game.selection, 1);
    expect_highlight(h, 1);
}

struct MenuCase {
    std::vector<const char*> keys;
    int selection;
};

class MenuKeys : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuKeys, MoveTheHighlight) {
    std::string script = "wait 0.5\n";
    for (const char* key : GetParam().keys) script += std::string("press ") + key + "\nwait 0.2\n";
    GameHarness h(script);
    run_menu(h);
    EXPECT_EQ(h.game.selection, GetParam().selection);
    expect_highlight(h, GetParam().selection);
    EXPECT_EQ(h.pixel(0, 0), 13) << "still the title screen";
}

INSTANTIATE_TEST_SUITE_P(
    TitleMenu, MenuKeys,
    ::testing::Values(MenuCase{{"right"}, 2}, MenuCase{{"right", "right"}, 3}, MenuCase{{"right", "right", "right"}, 1},
                      MenuCase{{"left"}, 3}, MenuCase{{"left", "left"}, 2}, MenuCase{{"6", "6"}, 3}, MenuCase{{"4"}, 3},
                      MenuCase{{"6", "left"}, 1}, MenuCase{{"K"}, 3}, MenuCase{{"M"}, 2}, MenuCase{{"M", "K", "K"}, 3},
                      // Keys the menu does not answer.
                      MenuCase{{"k", "m", "escape", "up", "down", "5", "space", "a"}, 1},
                      MenuCase{{"right", "k", "m", "escape", "tab"}, 2},
                      // With Ctrl the arrows and Enter give other codes (0,115, 0,116, 10).
                      MenuCase{{"ctrl+left", "ctrl+right", "ctrl+kp4", "ctrl+enter", "ctrl+4", "alt+6"}, 1}));

TEST(TitleMenu, StartFlashesAndLeavesTheScreenBlack) {
    GameHarness h("wait 0.5\npress left\nwait 0.2\npress enter\nwait 0.5\n");
    const double before = h.host.now();
    EXPECT_EQ(h.run([&] { h.game.run_title_menu(); }), std::nullopt);

    // 36 palette changes: attributes 1 to 12 to grey, to light blue-grey, to grey.
    std::vector<std::string> expected;
    for (const int value : {7, 15, 7}) {
        for (int attribute = 1; attribute <= 12; ++attribute) {
            expected.push_back("palette " + std::to_string(attribute) + " " + std::to_string(value));
        }
    }
    expected.push_back("palette 0 0");  // the text background black again
    std::vector<std::string> palettes = traced_events(h.trace(), "palette");
    ASSERT_GE(palettes.size(), expected.size());
    palettes.erase(palettes.begin(), palettes.end() - static_cast<std::ptrdiff_t>(expected.size()));
    EXPECT_EQ(palettes, expected);

    // Each phase stays on the screen for a display frame at least.
    EXPECT_GE(h.host.now() - before, 0.7 + 3 * headless_frame() - 1e-9);
    EXPECT_EQ(h.display().palette(0), 0);
    for (int y = 0; y < 350; y += 7) {
        for (int x = 0; x < 640; x += 7) ASSERT_EQ(h.pixel(x, y), 0) << x << "," << y;
    }
}

// Keys typed while the title is being drawn are thrown away; the first key typed at the waiting
// menu counts at once.
TEST(TitleMenu, KeysTypedWhileDrawingAreDiscarded) {
    DrawingTimeGame g("wait 0.5\n");
    const auto drawing = [](const Display& d) { return d.mode() == ScreenMode::title; };
    g.host.key_when(drawing, arrow_right());
    g.host.key_when(drawing, key_event_of('\r'));
    EXPECT_EQ(g.run([&] { g.game.run_title_menu(); }), 0);
    EXPECT_EQ(g.host.keys_left(), 0);
    EXPECT_EQ(g.game.selection, 1);
    EXPECT_EQ(g.pc.display().pixel(0, 0), 13);
}

}  // namespace
}  // namespace kav::testing
