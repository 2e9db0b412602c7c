// The explanation and information pages: their drawing, the sweep and the blinking, and how a
// key leaves them.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/code_page_437.h"
#include "screens/screens_support.h"
#include "screens/title_parts.h"
#include "support/game_harness.h"

namespace kav::testing {
namespace {

struct Probe {
    int x, y, attribute;
    const char* what;
};

void expect_probes(const GameHarness& h, const std::vector<Probe>& probes) {
    for (const Probe& p : probes) EXPECT_EQ(h.pixel(p.x, p.y), p.attribute) << p.what << " at " << p.x << "," << p.y;
}

std::string seconds(double s) { return std::to_string(s); }

// Enter at 0.1 s opens the explanation page; the run ends `after` seconds later.
std::string explanation_script(double after) { return "wait 0.1\npress enter\nwait " + seconds(after) + "\n"; }
// The same for the information page, one button to the right.
std::string information_script(double after) {
    return "wait 0.1\npress right\npress enter\nwait " + seconds(after) + "\n";
}

void run_menu(GameHarness& h) { EXPECT_EQ(h.run([&] { h.game.run_title_menu(); }), 0); }

TEST(ExplanationPage, PanelStonesTextsAndSmallBoard) {
    GameHarness h(explanation_script(0.05));
    run_menu(h);
    expect_probes(h, {
        {0, 0, 13, "surround"},
        {554, 200, 8, "shadow, right"},
        {556, 200, 13, "beyond the shadow"},
        {300, 302, 8, "shadow, bottom"},
        {300, 304, 13, "below the shadow"},
        {552, 200, 15, "white edge, right"},
        {300, 300, 15, "white edge, bottom"},
        {551, 200, 8, "dark line inside"},
        {500, 60, 7, "panel"},
        {120, 175, 7, "row 13 stays empty"},
        {80, 50, 12, "red corner stone's ring"},
        {100, 38, 4, "red corner stone"},
        {130, 60, 10, "green corner stone's ring"},
        {115, 65, 2, "green corner stone"},
        {180, 265, 2, "green stone 1"},
        {172, 265, 10, "green stone 1's ring"},
        {196, 250, 4, "red stone 2"},
        {210, 256, 2, "green stone 3, over the red one"},
        {294, 260, 1, "small board's blue edge"},
        {353, 260, 1, "small board's blue edge, right"},
        {295, 260, 3, "small board's frame"},
        {300, 245, 8, "small board's cell"},
        {340, 275, 8, "small board's cell, bottom right"},
        {320, 254, 3, "small board's first row line"},
        {320, 268, 3, "small board's second row line"},
        {314, 245, 3, "small board's first column line"},
        {333, 275, 3, "small board's second column line"},
        {270, 258, 4, "red stone 5"},
        {250, 265, 2, "green stone 6"},
        {399, 255, 4, "red stone 7"},
        {390, 268, 2, "green stone 8"},
        {430, 260, 2, "green stone 9"},
        {420, 266, 4, "red stone 10"},
        {450, 254, 4, "red stone 11"},
        {458, 254, 12, "red stone 11's ring"},
    });

    EXPECT_EQ(h.text_at(6, 30, 23), "K A V O R I M E N T A S");
    EXPECT_EQ(h.text_colour_at(6, 52), 1);
    const std::array<const char*, 9> rules{
        "Bei dem Programm »Kavorimentas« handelt es sich um ein",
        "Strategiespiel, bei dem Sie ihre grünen Spielsteine",
        "möglichst so setzen, daß Sie eine 3er-Reihe erhalten.",
        "Doch vorsicht - der Computer (rote Steine) spielt mit",
        "dem gleichen Ziel!",
        nullptr,
        "Zum Einstieg sei der Anfänger-Modus empfohlen, bei dem",
        "ein Sieg nicht schwerfällt. Danach sollten Sie Ihr",
        "Können an dem eines intelligenteren Gegners messen...",
    };
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (rules[i] == nullptr) continue;
        const int row = 8 + static_cast<int>(i);
        EXPECT_EQ(h.text_at(row, 15, static_cast<int>(to_cp437(rules[i]).size())), rules[i]);
        EXPECT_EQ(h.text_colour_at(row, 15), 8) << row;
    }
}

// The sweep moves one character per display frame: after `steps` steps the title's letters show
// these colours (the blanks between them have no glyph).
struct SweepCase {
    int steps;
    std::vector<float> randoms;
    std::array<int, 12> letter_colours;  // letters 1, 3, 5, ... 23 of the title
};

class TitleSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(TitleSweep, RepaintsOneCharacterPerFrame) {
    const SweepCase& c = GetParam();
    // Step 1 comes at once; each later step one frame after the one before. End mid-frame.
    GameHarness h(explanation_script((c.steps - 0.5) * headless_frame()), c.randoms);
    run_menu(h);
    for (std::size_t i = 0; i < c.letter_colours.size(); ++i) {
        const int column = 30 + 2 * static_cast<int>(i);
        EXPECT_EQ(h.text_colour_at(6, column), c.letter_colours[i]) << "letter " << 2 * i + 1;
    }
    EXPECT_EQ(h.randoms_used(), c.randoms.size());
}

INSTANTIATE_TEST_SUITE_P(
    ExplanationPage, TitleSweep,
    ::testing::Values(
        // Halfway along the first run, in white.
        SweepCase{11, {}, {15, 15, 15, 15, 15, 15, 1, 1, 1, 1, 1, 1}},
        // The turn past the end picks 14 (0.9); the leftward run has reached letter 17.
        SweepCase{31, {0.9F}, {15, 15, 15, 15, 15, 15, 15, 15, 14, 14, 14, 14}},
        // Back at the left end: letter 1 is printed again at once in the next pick, 1 (0.0).
        SweepCase{48, {0.9F, 0.0F}, {1, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14}}));

TEST(ExplanationPage, SweepColourIsNeverSevenNorTheLastPick) {
    struct Pick {
        std::vector<float> randoms;  // 0.4 gives 7, 0.9 gives 14, 0.0 gives 1, 0.99 gives 15
        int colour;
    };
    // One after the other on the same game, so that each pick knows the one before.
    const std::vector<Pick> picks{
        {{0.4F, 0.9F}, 14},
        {{0.9F, 0.4F, 0.9F, 0.0F}, 1},
        {{0.99F}, 15},
        {{0.99F, 0.4F, 0.99F, 0.9F}, 14},
    };
    std::vector<float> all;
    for (const Pick& p : picks) all.insert(all.end(), p.randoms.begin(), p.randoms.end());
    GameHarness h("", all);
    std::size_t used = 0;
    for (const Pick& p : picks) {
        EXPECT_EQ(h.game.pick_sweep_colour(), p.colour);
        EXPECT_EQ(h.game.last_sweep_pick, p.colour);
        used += p.randoms.size();
        EXPECT_EQ(h.randoms_used(), used);
    }
}

TEST(ExplanationPage, LastPickCarriesOverToTheNextVisit) {
    // Each visit is left after its first turn (between step 24 and 47). The second visit's first
    // pick draws 0.9 (14) again, which the first visit picked, and so draws once more: 0.0 (1).
    const double visit = 35 * headless_frame();
    const std::string script = "wait 0.1\npress enter\nwait " + seconds(visit) + "\npress q\nwait 0.2\npress enter\nwait " +
                               seconds(visit) + "\npress q\nwait 0.2\n";
    GameHarness h(script, {0.9F, 0.9F, 0.0F});
    run_menu(h);
    EXPECT_EQ(h.randoms_used(), 3U);
    EXPECT_EQ(h.game.last_sweep_pick, 1);
}

TEST(InformationPage, PanelTitleBoxFrameAndTexts) {
    // The title's colours: letter i (from 0) gets the colour i % 15 + 1.
    std::vector<float> randoms;
    for (int i = 0; i < 23; ++i) randoms.push_back(static_cast<float>(i % 15) / 15.0F + 0.01F);
    // Ended before the first clock tick after the page is complete (0.1 s, in tick 1).
    GameHarness h(information_script(0.005), randoms);
    run_menu(h);
    expect_probes(h, {
        {0, 0, 13, "surround"},
        {116, 150, 8, "shadow, left"},
        {300, 59, 8, "shadow, top"},
        {527, 150, 8, "shadow, right"},
        {529, 150, 13, "beyond the shadow"},
        {300, 267, 8, "shadow, bottom"},
        {300, 269, 13, "below the shadow"},
        {117, 150, 15, "white edge, left"},
        {525, 150, 15, "white edge, right"},
        {300, 60, 15, "white edge, top"},
        {118, 150, 8, "dark line inside, left"},
        {300, 61, 8, "dark line inside, top"},
        {130, 150, 7, "panel"},
        {148, 100, 1, "title box, blue ring"},
        {149, 100, 11, "title box, light cyan ring"},
        {150, 100, 15, "title box, white ring"},
        {494, 100, 15, "title box, white ring, right"},
        {495, 100, 11, "title box, light cyan ring, right"},
        {496, 100, 1, "title box, blue ring, right"},
        {497, 100, 8, "title box, shadow right"},
        {300, 117, 8, "title box, shadow below"},
        {155, 85, 7, "title box, inside"},
        {165, 145, 0, "blank cells of row 11"},
        {200, 215, 0, "blank cells of row 16"},
        {155, 210, 11, "blinking frame, outer ring"},
        {156, 210, 11, "blinking frame, inner ring"},
        {157, 210, 3, "cyan frame, left"},
        {492, 210, 3, "cyan frame, right"},
        {300, 226, 3, "cyan frame, bottom"},
        {300, 195, 3, "cyan frame, top"},
        {300, 193, 11, "blinking frame, top"},
    });

    EXPECT_EQ(h.text_at(7, 30, 23), "K A V O R I M E N T A S");
    for (int i = 0; i < 23; i += 2) EXPECT_EQ(h.text_colour_at(7, 30 + i), i % 15 + 1) << "letter " << i + 1;

    struct Text {
        int row, column;
        std::string text;
        int colour;
    };
    const std::array<Text, 3> texts{{
        {8, 25, "Freie Software vom Kavorimentas-Team", 1},
        {12, 26, KAVORIMENTAS_WEB_ADDRESS, 11},
        {18, 20, "Programm-Abbruch: ALT-E   Ton an/aus: ALT-S", 8},
    }};
    for (const Text& t : texts) {
        EXPECT_EQ(h.text_at(t.row, t.column, static_cast<int>(to_cp437(t.text).size())), t.text);
        EXPECT_EQ(h.text_colour_at(t.row, t.column), t.colour) << t.text;
        // The blanks before the text paint their cells' background.
        EXPECT_EQ(h.pixel(8 * (t.column - 2) + 3, 14 * t.row - 7), t.column > 21 ? 0 : 7) << t.text;
    }
    // The notice stays inside the title box.
    EXPECT_LE(8 * (24 + static_cast<int>(texts[0].text.size())), 494);
}

TEST(InformationPage, FrameBlinksFiveTicksWhiteFiveLightCyan) {
    // The page is complete at 0.1 s, within clock tick 1 (ticks begin at n / 18.2 s). Tick k of
    // the page begins at (1 + k) / 18.2 s; look in the middle of each.
    for (int k = 0; k <= 12; ++k) {
        std::vector<float> randoms(23 * 3, 0.5F);
        const double middle = k == 0 ? 0.105 : ticks(1.5 + k);
        GameHarness h(information_script(middle - 0.1), randoms);
        run_menu(h);
        const bool white = (k >= 1 && k <= 5) || k >= 11;
        EXPECT_EQ(h.pixel(155, 210), white ? 15 : 11) << "tick " << k;
        EXPECT_EQ(h.pixel(156, 210), white ? 15 : 11) << "tick " << k;
        // New title colours each time the frame turns white.
        const std::size_t titles = k == 0 ? 1 : k <= 10 ? 2 : 3;
        EXPECT_EQ(h.randoms_used(), 23 * titles) << "tick " << k;
    }
}

// Any key leaves a page; it does not also act on the menu, and the same button stays lit.
class LeavingAPage : public ::testing::TestWithParam<const char*> {};

TEST_P(LeavingAPage, GivesTheTitleBackWithTheSameButton) {
    for (const int button : {1, 2}) {
        const std::string to_button = button == 2 ? "press right\nwait 0.2\n" : "";
        GameHarness h("wait 0.1\n" + to_button + "press enter\nwait 0.5\npress " + GetParam() + "\nwait 0.3\n");
        run_menu(h);
        EXPECT_EQ(h.game.selection, button) << GetParam();
        // The title as stored: its panel and shadow, no page panel, and only this button lit.
        EXPECT_EQ(h.pixel(300, 70), 13);
        EXPECT_EQ(h.pixel(563, 150), 8);
        for (int b = 1; b <= 3; ++b) {
            const TitleButton& tb = title_button(b);
            EXPECT_EQ(h.pixel(tb.x1, tb.y1 + 10), b == button ? 15 : 8) << "button " << b << " after " << GetParam();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, LeavingAPage,
                         ::testing::Values("enter", "right", "left", "4", "6", "K", "escape", "q", "space"));

TEST(Pages, SoundSwitchDoesNotLeaveAPage) {
    for (const int button : {1, 2}) {
        const std::string to_button = button == 2 ? "press right\nwait 0.2\n" : "";
        GameHarness h("wait 0.1\n" + to_button + "press enter\nwait 0.5\npress alt+s\nwait 0.5\n");
        h.pc.hot_key(key_flag::alt, 0x1F, [&] { h.game.toggle_sound(); });
        h.game.state.sound_on = switched::on;
        run_menu(h);
        EXPECT_EQ(h.game.state.sound_on, switched::off) << "page " << button;
        EXPECT_EQ(h.pixel(300, 65), 7) << "page " << button << " is still shown";
    }
}

TEST(Pages, KeysTypedWhileAPageIsDrawnAreDiscarded) {
    struct PageCase {
        std::string keys_to_page;
        int x, y;  // a pixel the page paints light grey, black on the title
    };
    for (const PageCase& page : {PageCase{"press enter\n", 300, 60}, PageCase{"press right\npress enter\n", 300, 70}}) {
        DrawingTimeGame g("wait 0.1\n" + page.keys_to_page + "wait 0.5\n");
        g.host.key_when([&](const Display& d) { return d.pixel(page.x, page.y) == 7; }, key_event_of('q'));
        EXPECT_EQ(g.run([&] { g.game.run_title_menu(); }), 0);
        EXPECT_EQ(g.host.keys_left(), 0);
        EXPECT_EQ(g.pc.display().pixel(page.x, page.y), 7) << "the page is still shown";
    }
}

TEST(Pages, KeysTypedWithTheLeavingKeyAreDiscarded) {
    // Both keys arrive within one clock tick: the first leaves the page, the menu drops the second.
    GameHarness h("wait 0.1\npress right\npress enter\nwait 0.5\npress q\npress right\nwait 0.3\n");
    run_menu(h);
    EXPECT_EQ(h.game.selection, 2);
    EXPECT_EQ(h.pixel(300, 70), 13);
}

// Presses with no wait between them lie in the keyboard buffer together before the program goes
// on, so what the menu and the pages do with keys typed ahead shows in a script.
TEST(Pages, KeysTypedAheadInAScriptArriveTogether) {
    struct TypedAheadCase {
        const char* what;
        std::string script;
        bool page_shown;  // else the title
        int selection;
    };
    const std::string waiting = "wait 0.1\n";
    const std::string on_information = waiting + "press right\nwait 0.2\npress enter\nwait 0.5\n";
    std::string seventeen_rights;
    for (int i = 0; i < 17; ++i) seventeen_rights += "press right\n";
    const std::vector<TypedAheadCase> cases = {
        {"the explanation page drops the key typed with its Enter", waiting + "press enter\npress right\nwait 0.5\n",
         true, 1},
        {"the information page drops the key typed with its Enter",
         waiting + "press right\nwait 0.2\npress enter\npress q\nwait 0.5\n", true, 2},
        {"the menu drops the key typed with the leaving key", on_information + "press q\npress left\nwait 0.3\n", false,
         2},
        {"the waiting menu takes every key typed ahead", waiting + "press right\npress right\npress left\nwait 0.3\n",
         false, 2},
        {"the buffer holds fifteen keys: two of seventeen are lost", waiting + seventeen_rights + "wait 0.3\n", false, 1},
    };
    for (const TypedAheadCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness h(c.script);
        run_menu(h);
        EXPECT_EQ(h.game.selection, c.selection);
        // The pages paint (300, 60) or (300, 70) light grey; the title has its black surround there.
        const bool page = h.pixel(300, 60) == 7 || h.pixel(300, 70) == 7;
        EXPECT_EQ(page, c.page_shown);
    }
}

}  // namespace
}  // namespace kav::testing
