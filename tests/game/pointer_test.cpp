// Taps and clicks: the map's targets lie on what they name on the screens as drawn, and a whole
// run played by clicks alone is the same run, trace and shots, as the one played by the keys
// the clicks stand for.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/code_page_437.h"
#include "screens/pointer_map.h"
#include "screens/title_parts.h"
#include "support/game_harness.h"
#include "support/process.h"

namespace kav::testing {
namespace {

namespace fs = std::filesystem;

const PointerTarget* target_typing(const std::vector<PointerTarget>& targets, const KeyText& key) {
    for (const PointerTarget& target : targets) {
        if (target.keys == std::vector<KeyText>{key}) return &target;
    }
    return nullptr;
}

// The text cell (row, column) of the game screen's grid that holds a pixel.
int row_of(int y) { return y / 16 + 1; }
int column_of(int x) { return x / 8 + 1; }

TEST(PointerMap, TitleButtonsMoveTheHighlightTheShorterWayThenChoose) {
    const KeyText left = std::string(1, '\0') + 'K';
    const KeyText right = std::string(1, '\0') + 'M';
    const KeyText enter = "\r";
    struct Case {
        int selection;
        std::vector<std::vector<KeyText>> keys;  // for buttons 1, 2, 3
    };
    const Case cases[] = {
        {1, {{enter}, {right, enter}, {left, enter}}},
        {2, {{left, enter}, {enter}, {right, enter}}},
        {3, {{right, enter}, {left, enter}, {enter}}},
    };
    for (const Case& c : cases) {
        const std::vector<PointerTarget> targets = title_pointer_targets(c.selection);
        ASSERT_EQ(targets.size(), 3U);
        for (int button = 1; button <= 3; ++button) {
            const PointerTarget& t = targets[static_cast<std::size_t>(button - 1)];
            const TitleButton& b = title_button(button);
            EXPECT_EQ(t.x1, b.x1);
            EXPECT_EQ(t.y1, b.y1);
            EXPECT_EQ(t.x2, b.x2);
            EXPECT_EQ(t.y2, b.y2);
            EXPECT_EQ(t.keys, c.keys[static_cast<std::size_t>(button - 1)])
                << "selection " << c.selection << ", button " << button;
        }
    }
    const std::vector<PointerTarget> page = page_pointer_targets();
    ASSERT_EQ(page.size(), 1U);
    EXPECT_TRUE(page[0].holds(0, 0) && page[0].holds(639, 349));
}

// The board's targets are its dark cells, whole: each holds its stone's centre, its corners are
// dark grey and one pixel beyond each edge is not.
TEST(PointerMap, BoardCellsAreTheDarkCellsOfTheDrawnBoard) {
    GameHarness h("");
    h.run([&] {
        h.pc.set_screen_mode(ScreenMode::game);
        h.game.draw_game_board();
    });
    const std::vector<PointerTarget> targets = game_pointer_targets(false, GamePrompt::none);
    ASSERT_EQ(targets.size(), 9U);
    for (int cell = 1; cell <= 9; ++cell) {
        SCOPED_TRACE("cell " + std::to_string(cell));
        const PointerTarget* t = target_typing(targets, std::string(1, static_cast<char>('0' + cell)));
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->holds(cell_centre(cell).x, cell_centre(cell).y));
        for (const int x : {t->x1, t->x2}) {
            for (const int y : {t->y1, t->y2}) EXPECT_EQ(h.pixel(x, y), 8) << x << "," << y;
        }
        const int mid_x = (t->x1 + t->x2) / 2;
        const int mid_y = (t->y1 + t->y2) / 2;
        EXPECT_NE(h.pixel(t->x1 - 1, mid_y), 8);
        EXPECT_NE(h.pixel(t->x2 + 1, mid_y), 8);
        EXPECT_NE(h.pixel(mid_x, t->y1 - 1), 8);
        EXPECT_NE(h.pixel(mid_x, t->y2 + 1), 8);
    }
}

// The key grid's targets hold its digits, the level question's its two words and the
// play-again question's its two letters, each read back from the screen as the game draws it.
TEST(PointerMap, TextTargetsCoverTheTextTheyStandFor) {
    GameHarness h("wait 10\n");
    h.run([&] {
        h.pc.set_screen_mode(ScreenMode::game);
        h.game.draw_key_grid();
        h.game.ask_level_and_games();  // the script's end comes while the question waits
    });
    const auto text_of = [&](const PointerTarget& t) {
        EXPECT_EQ(row_of(t.y1), row_of(t.y2));
        EXPECT_EQ(t.y1 % 16, 0);
        EXPECT_EQ(t.y2 % 16, 15);
        EXPECT_EQ(t.x1 % 8, 0);
        EXPECT_EQ(t.x2 % 8, 7);
        return h.text_at(row_of(t.y1), column_of(t.x1), column_of(t.x2) - column_of(t.x1) + 1);
    };
    const std::vector<PointerTarget> level = game_pointer_targets(true, GamePrompt::level);
    ASSERT_EQ(level.size(), 20U);
    for (int cell = 1; cell <= 9; ++cell) {
        const std::string digit(1, static_cast<char>('0' + cell));
        EXPECT_EQ(text_of(level[static_cast<std::size_t>(8 + cell)]), " " + digit + " ") << "key grid " << cell;
    }
    EXPECT_EQ(text_of(*target_typing(level, "A")), "(A)nfänger");
    EXPECT_EQ(text_of(*target_typing(level, "E")), "(E)xperte?");

    GameHarness again("");
    again.run([&] {
        again.pc.set_screen_mode(ScreenMode::game);
        again.pc.locate(27, 7);
        again.pc.print_text(to_cp437("Möchten Sie noch ein Spiel wagen? (J/N)"));
    });
    const std::vector<PointerTarget> play_again = game_pointer_targets(true, GamePrompt::play_again);
    const PointerTarget* j = target_typing(play_again, "J");
    const PointerTarget* n = target_typing(play_again, "N");
    ASSERT_TRUE(j != nullptr && n != nullptr);
    EXPECT_EQ(again.text_at(row_of(j->y1), column_of(j->x1), 2), "(J");
    EXPECT_EQ(again.text_at(row_of(n->y1), column_of(n->x1), 2), "N)");
    EXPECT_EQ(target_typing(game_pointer_targets(true, GamePrompt::none), "J"), nullptr);
}

// One step of a run: the keys as a script presses them, and the click that stands for them.
struct Step {
    std::string keys;
    std::string click;
};

// The centre of key grid cell k on the game screen.
std::string key_grid_click(int cell) {
    const int row = 23 + 2 * ((cell - 1) / 3);
    const int column = 62 + 4 * ((cell - 1) % 3);
    return "click " + std::to_string(8 * (column - 1) + 4) + " " + std::to_string(16 * (row - 1) + 8) + "\n";
}

std::string board_click(int cell) {
    return "click " + std::to_string(cell_centre(cell).x) + " " + std::to_string(cell_centre(cell).y) + "\n";
}

// A match of three games: every cell tried in turn for each move, by the board or the key grid.
std::vector<Step> match(const std::string& level_key, const std::string& level_click, bool by_grid) {
    std::vector<Step> steps{{"press " + level_key + "\n", level_click}, {"wait 5\n", "wait 5\n"},
                            {"press 3\n", by_grid ? key_grid_click(3) : board_click(3)},
                            {"wait 6\n", "click 151 100\nwait 6\n"}};  // a separator is no cell
    for (int move = 0; move < 15; ++move) {
        for (int cell = 1; cell <= 9; ++cell) {
            steps.push_back({"press " + std::to_string(cell) + "\nwait 0\n",
                             (by_grid ? key_grid_click(cell) : board_click(cell)) + "wait 0\n"});
        }
        steps.push_back({"wait 5\n", "wait 5\n"});
    }
    steps.push_back({"wait 25\nshot end_" + level_key + "\n", "wait 25\nshot end_" + level_key + "\n"});
    return steps;
}

std::vector<Step> whole_run() {
    std::vector<Step> steps{
        {"wait 3\nshot title\n", "wait 3\nclick 20 20\nshot title\n"},  // beside the buttons: nothing
        {"press enter\n", "click 150 175\n"},                           // Erklärung, lit
        {"wait 2\n", "wait 2\n"},
        {"press space\n", "click 600 300\n"},  // anywhere on a page
        {"wait 1\n", "wait 1\n"},
        {"press right\npress enter\n", "click 325 175\n"},  // Information
        {"wait 2\nshot information\n", "wait 2\nshot information\n"},
        {"press space\n", "click 5 5\n"},
        {"wait 1\n", "wait 1\n"},
        {"press right\npress enter\n", "click 490 175\n"},  // START
        {"wait 6\n", "wait 6\n"},
    };
    for (const Step& s : match("A", "click 400 184\n", false)) steps.push_back(s);
    steps.push_back({"press J\nwait 6\n", "click 330 424\nwait 6\n"});
    for (const Step& s : match("E", "click 540 184\n", true)) steps.push_back(s);
    steps.push_back({"press N\nwait 5\n", "click 350 424\nwait 5\n"});
    return steps;
}

TEST(PointerPlay, AWholeRunByClicksIsTheRunByItsKeys) {
    const ScratchDir scratch("pointer_play");
    std::string by_keys;
    std::string by_clicks;
    for (const Step& step : whole_run()) {
        by_keys += step.keys;
        by_clicks += step.click;
    }
    const BinaryRun keys = run_headless(KAVORIMENTAS_BINARY, scratch.path / "keys", by_keys);
    const BinaryRun clicks = run_headless(KAVORIMENTAS_BINARY, scratch.path / "clicks", by_clicks);
    EXPECT_EQ(keys.stderr_text, "");
    EXPECT_EQ(clicks.stderr_text, "");
    EXPECT_EQ(clicks.status, 0);
    EXPECT_NE(clicks.trace.find("exit 0"), std::string::npos);
    EXPECT_NE(clicks.stdout_text.find("Freeware"), std::string::npos) << "the run ends by its N";
    EXPECT_EQ(clicks.trace, keys.trace);
    for (const char* shot : {"title", "information", "end_A", "end_E"}) {
        const std::string name = std::string(shot) + ".png";
        const std::string png = read_file(clicks.shots / name);
        EXPECT_FALSE(png.empty()) << name;
        EXPECT_EQ(png, read_file(keys.shots / name)) << name;
    }
}

}  // namespace
}  // namespace kav::testing
