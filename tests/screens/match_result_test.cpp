// The final result screen: the three outcomes decided by the scores, the celebration, the
// flicker, the curtains, the tiled pictures and the silencing tone.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/code_page_437.h"
#include "screens/screens_support.h"
#include "support/game_harness.h"
#include "support/trace_reading.h"

namespace kav::testing {
namespace {

// Long enough for any animation; the run ends only when the script does.
const std::string long_wait = "wait 600\n";
constexpr int celebration_randoms = 90;

// The game screen of a match, with a stone left on the board from the last game.
void set_up_game_screen(GameHarness& h) {
    h.pc.set_screen_mode(ScreenMode::game);
    h.pc.set_palette(0, 15);
    h.pc.fill_box(47, 47, 355, 351, 3);
    h.game.draw_game_board();
    h.pc.draw_circle(200, 200, 30, 10);
    h.pc.flood_fill(200, 200, 2, 10);
    h.pc.load_picture("kavo1.zvk", h.game.picture_store_1);
    h.pc.load_picture("kavo2.zvk", h.game.picture_store_2);
}

using Area = std::vector<int>;

// The board and its frame, pixel by pixel.
Area board_area(const GameHarness& h) {
    Area area;
    for (int y = 47; y <= 351; ++y) {
        for (int x = 47; x <= 355; ++x) area.push_back(h.pixel(x, y));
    }
    return area;
}

// The 280 x 280 block inside the frame shows the picture tiled from (58, 61).
void expect_tiled(const GameHarness& h, const PictureStore& picture) {
    const int w = picture_width(picture);
    const int hgt = picture_height(picture);
    int wrong = 0;
    for (int y = 61; y <= 340; ++y) {
        for (int x = 58; x <= 337; ++x) {
            if (h.pixel(x, y) != picture_pixel(picture, (x - 58) % w, (y - 61) % hgt)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The strip of curtain that the tiles leave free inside the frame.
void expect_curtain_margin(const GameHarness& h, int colour) {
    for (const auto& [x, y] : std::array<std::pair<int, int>, 6>{{{52, 52}, {55, 200}, {345, 200}, {200, 55}, {200, 344}, {350, 346}}}) {
        EXPECT_EQ(h.pixel(x, y), colour) << x << "," << y;
    }
}

enum class Outcome { won_with_celebration, won_quietly, lost, drawn };

struct OutcomeCase {
    int user_wins, computer_wins, level;
    Outcome outcome;
};

class MatchResult : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(MatchResult, ShowsTheOutcomeOfTheScores) {
    const OutcomeCase& c = GetParam();
    GameHarness h(long_wait, std::vector<float>(celebration_randoms, 0.35F));
    set_up_game_screen(h);
    h.game.state.user_wins = static_cast<std::int16_t>(c.user_wins);
    h.game.state.computer_wins = static_cast<std::int16_t>(c.computer_wins);
    h.game.state.level = static_cast<std::int16_t>(c.level);
    h.game.state.sound_on = switched::on;
    const Area before = board_area(h);

    EXPECT_EQ(h.run([&] { h.game.show_match_result(); }), std::nullopt);

    struct Expected {
        const char* sentence;
        const char* melody;
    };
    const Expected expected = [&] {
        switch (c.outcome) {
            case Outcome::won_with_celebration:
            case Outcome::won_quietly:
                return Expected{"Sie haben den Computer geschlagen!",
                                "MB O2 L60 CC+EeFgDd+Gg+EfAa+Fgbcgg+ O2 L10 D cc L4 c O4 L30 ccccccccc L30 ddddddddddddddd"};
            case Outcome::lost: return Expected{"Sie haben gegen den Computer verloren!", "MB L4 O1 C O0 L10 BAA-gg-fe-dl1d-"};
            case Outcome::drawn: break;
        }
        return Expected{"Sie haben ein Unentschieden erzielt!", "O2 L4 CCC"};
    }();
    const std::string sentence = expected.sentence;
    EXPECT_EQ(h.text_at(25, 7, static_cast<int>(sentence.size())), sentence);
    for (int column = 7; column < 7 + static_cast<int>(sentence.size()); ++column) {
        if (sentence[static_cast<std::size_t>(column - 7)] != ' ') {
            ASSERT_EQ(h.text_colour_at(25, column), 9) << column;
        }
    }
    EXPECT_EQ(traced_events(h.trace(), "melody"), std::vector<std::string>{std::string("melody \"") + expected.melody + "\""});
    EXPECT_EQ(h.randoms_used(), c.outcome == Outcome::won_with_celebration ? celebration_randoms : 0);

    const bool curtain = c.outcome == Outcome::lost || c.outcome == Outcome::drawn;
    const std::size_t set_up_palettes = 1;
    EXPECT_EQ(traced_events(h.trace(), "silence").size(), curtain ? 1U : 0U);
    EXPECT_EQ(traced_frequencies(h.trace()).size() >= 149, curtain);
    EXPECT_EQ(traced_events(h.trace(), "palette").size() > set_up_palettes, c.outcome == Outcome::lost);
    switch (c.outcome) {
        case Outcome::won_quietly:
            EXPECT_EQ(board_area(h), before) << "the stones of the last game stay";
            break;
        case Outcome::won_with_celebration:
            EXPECT_EQ(h.pixel(200, 200), 14) << "the stone is painted over";
            break;
        case Outcome::lost:
            expect_curtain_margin(h, 4);
            expect_tiled(h, h.game.picture_store_1);
            EXPECT_EQ(h.display().palette(0), 15);
            break;
        case Outcome::drawn:
            expect_curtain_margin(h, 1);
            expect_tiled(h, h.game.picture_store_2);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(ScoresAlone, MatchResult,
                         ::testing::Values(OutcomeCase{3, 1, 2, Outcome::won_with_celebration},
                                           OutcomeCase{1, 0, 1, Outcome::won_quietly},
                                           OutcomeCase{0, 2, 1, Outcome::lost}, OutcomeCase{4, 5, 2, Outcome::lost},
                                           OutcomeCase{0, 0, 1, Outcome::drawn}, OutcomeCase{2, 2, 2, Outcome::drawn}));

TEST(MatchResult, SentenceFollowsTheAnimation) {
    GameHarness h(long_wait, std::vector<float>(celebration_randoms, 0.0F));
    set_up_game_screen(h);
    h.game.state.user_wins = 2;
    h.game.state.level = level::expert;
    h.game.state.sound_on = switched::on;
    h.run([&] { h.game.show_match_result(); });
    // The celebration's last fill is a display frame before the first typed character, which
    // waits a clock tick; the melody comes last.
    const std::vector<double> melody = traced_times(h.trace(), "melody");
    ASSERT_EQ(melody.size(), 1U);
    EXPECT_GE(melody[0], 108 * headless_frame() + 33 * ticks(1));
}

TEST(MatchResult, LostMatchFlickersSixTimesEndingOnTheDarkRed) {
    GameHarness h(long_wait);
    set_up_game_screen(h);
    h.game.state.computer_wins = 1;
    h.game.state.sound_on = switched::on;
    const std::size_t earlier = traced_events(h.trace(), "palette").size();
    h.run([&] { h.game.show_match_result(); });

    std::vector<std::string> palettes = traced_events(h.trace(), "palette");
    palettes.erase(palettes.begin(), palettes.begin() + static_cast<std::ptrdiff_t>(earlier));
    std::vector<std::string> expected;
    for (int round = 0; round < 6; ++round) {
        for (const char* value : {"7", "0", "7", "15"}) expected.push_back(std::string("palette 0 ") + value);
    }
    EXPECT_EQ(palettes, expected);
    // One clock tick apart, and all before the curtain's first tone.
    std::vector<double> times = traced_times(h.trace(), "palette");
    times.erase(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(earlier));
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], ticks(1), 0.0015) << i;  // the trace has milliseconds
    const std::vector<double> tones = traced_times(h.trace(), "tone");
    ASSERT_FALSE(tones.empty());
    EXPECT_GT(tones.front(), times.back());
}

TEST(CloseBoard, RingsFillTheBoardWithFallingTones) {
    GameHarness h(long_wait);
    set_up_game_screen(h);
    h.game.state.sound_on = switched::on;
    h.run([&] { h.game.close_board(12, 4); });

    std::vector<int> falling;
    for (int hz = 350; hz >= 202; --hz) falling.push_back(hz);
    EXPECT_EQ(traced_frequencies(h.trace()), falling);
    for (const std::string& tone : traced_events(h.trace(), "tone")) EXPECT_NE(tone.find(" 0.400 "), std::string::npos) << tone;

    // Every pixel inside the frame ends in the second colour; the frame stays.
    int other = 0;
    for (int y = 52; y <= 346; ++y) {
        for (int x = 52; x <= 350; ++x) other += h.pixel(x, y) != 4;
    }
    EXPECT_EQ(other, 0);
    EXPECT_EQ(h.pixel(51, 51), 7);
    EXPECT_EQ(h.pixel(351, 347), 7);
}

TEST(CloseBoard, WithoutSoundOneRingPerFrame) {
    // Stopped after 40 frames: rings 0 to 39 stand, ring 40 not yet drawn.
    GameHarness h("wait " + std::to_string(39.5 * headless_frame()) + "\n");
    set_up_game_screen(h);
    h.game.state.sound_on = switched::off;
    EXPECT_EQ(h.run([&] { h.game.close_board(3, 1); }), 0);
    EXPECT_TRUE(traced_events(h.trace(), "tone").empty());
    for (int k = 0; k <= 38; ++k) EXPECT_EQ(h.pixel(52 + k, 200), 1) << "ring " << k;
    EXPECT_EQ(h.pixel(52 + 39, 200), 3) << "the newest ring shows its first colour";
    EXPECT_EQ(h.pixel(52 + 40, 200), 8) << "the board is still there";
}

TEST(MatchResult, WithoutSoundOnlyTheSilencingTone) {
    for (const auto& [user, computer] : std::array<std::pair<int, int>, 3>{{{0, 1}, {1, 1}, {1, 0}}}) {
        GameHarness h(long_wait);
        set_up_game_screen(h);
        h.game.state.user_wins = static_cast<std::int16_t>(user);
        h.game.state.computer_wins = static_cast<std::int16_t>(computer);
        h.game.state.level = level::beginner;
        h.game.state.sound_on = switched::off;
        h.run([&] { h.game.show_match_result(); });
        EXPECT_TRUE(traced_events(h.trace(), "tone").empty());
        EXPECT_TRUE(traced_events(h.trace(), "melody").empty());
        EXPECT_EQ(traced_events(h.trace(), "silence").size(), user > computer ? 0U : 1U);
    }
}

TEST(Celebration, FillsEveryCellAndEndsOnTheFixedColours) {
    GameHarness h(long_wait, std::vector<float>(celebration_randoms, 0.65F));  // random paint 7, no ring's colour
    set_up_game_screen(h);
    const double start = h.host.now();
    h.run([&] { h.game.celebrate_board(); });
    EXPECT_EQ(h.randoms_used(), static_cast<std::size_t>(celebration_randoms));
    // 108 fills, each staying a display frame.
    EXPECT_NEAR(h.host.now() - start, 108 * headless_frame(), 1e-6);

    const std::array<std::pair<int, int>, 9> region_starts{{{70, 80}, {170, 80}, {270, 80}, {70, 180}, {170, 180},
                                                            {270, 180}, {70, 280}, {170, 280}, {270, 280}}};
    const std::array<int, 9> region{9, 12, 14, 15, 4, 1, 3, 2, 13};
    const std::array<int, 9> ring{1, 2, 3, 4, 5, 6, 9, 10, 12};
    const std::array<int, 9> disc{5, 1, 4, 10, 14, 15, 12, 11, 5};
    for (int k = 1; k <= 9; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const int cx = 100 * ((k - 1) % 3 + 1);
        const int cy = 100 * ((k - 1) / 3 + 1);
        EXPECT_EQ(h.pixel(region_starts[i].first, region_starts[i].second), region[i]) << "cell " << k;
        EXPECT_EQ(h.pixel(cx - 45, cy + 45), region[i]) << "cell " << k << ", corner of its region";
        EXPECT_EQ(h.pixel(cx + 30, cy), ring[i]) << "cell " << k;
        EXPECT_EQ(h.pixel(cx, cy), disc[i]) << "cell " << k;
        EXPECT_EQ(h.pixel(cx - 20, cy + 10), disc[i]) << "cell " << k;
    }
    // The ring that closes the regions and the separators between them.
    EXPECT_EQ(h.pixel(51, 200), 11);
    EXPECT_EQ(h.pixel(150, 200), 11);
    EXPECT_EQ(h.pixel(200, 250), 11);
}

TEST(TilePicture, FiftySixCopiesRowByRow) {
    // A one-pixel picture marks each top-left corner.
    {
        GameHarness h("");
        h.pc.set_screen_mode(ScreenMode::game);
        h.game.tile_picture(plain_picture(1, 1, 14));
        std::set<std::pair<int, int>> expected;
        for (const int y : {61, 101, 141, 181, 221, 261, 301}) {
            for (const int x : {58, 93, 128, 163, 198, 233, 268, 303}) expected.insert({x, y});
        }
        std::set<std::pair<int, int>> marked;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (h.pixel(x, y) != 0) marked.insert({x, y});
            }
        }
        EXPECT_EQ(marked, expected);
    }
    // Pictures one pixel wider or higher than the step, their last column or row marked: each
    // later copy covers the marks of the one before, so that only the last copies keep theirs.
    struct Overlap {
        int w, h;
        bool mark_column;  // else the last row
        int (*expected)(int x, int y);
    };
    const std::array<Overlap, 2> overlaps{{
        // Wider: the copies meet without gaps, and only the last copies' right column shows.
        {36, 40, true, [](int x, int y) { return y > 340 ? 0 : x == 338 ? 14 : 9; }},
        // Higher but narrow: gaps of three columns, and only the bottom copies' last row shows.
        {32, 41, false, [](int x, int y) { return x > 334 || (x - 58) % 35 >= 32 ? 0 : y == 341 ? 14 : 9; }},
    }};
    for (const Overlap& o : overlaps) {
        GameHarness h("");
        h.pc.set_screen_mode(ScreenMode::game);
        PictureStore picture = plain_picture(o.w, o.h, 9);
        for (int i = 0; i < (o.mark_column ? o.h : o.w); ++i) {
            set_picture_pixel(picture, o.mark_column ? o.w - 1 : i, o.mark_column ? i : o.h - 1, 14);
        }
        h.game.tile_picture(picture);
        int wrong = 0;
        for (int y = 61; y <= 341; ++y) {
            for (int x = 58; x <= 338; ++x) wrong += h.pixel(x, y) != o.expected(x, y);
        }
        EXPECT_EQ(wrong, 0) << o.w << "x" << o.h;
    }
}

TEST(Pictures, BothLoadAndTileSeamlessly) {
    for (const char* name : {"kavo1.zvk", "kavo2.zvk"}) {
        GameHarness h("");
        PictureStore store;
        h.pc.load_picture(name, store);
        EXPECT_EQ(picture_width(store), 35) << name;
        EXPECT_EQ(picture_height(store), 40) << name;
        h.pc.set_screen_mode(ScreenMode::game);
        h.game.tile_picture(store);
        expect_tiled(h, store);
        // The picture uses more than a couple of colours.
        std::set<int> colours;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 35; ++x) colours.insert(picture_pixel(store, x, y));
        }
        EXPECT_GE(colours.size(), 4U) << name;
    }
}

}  // namespace
}  // namespace kav::testing
