// The real program, headless: the title menu walked through both pages and back, then three
// matches ending won, lost and drawn, each screen checked from its shot.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "platform/picture.h"
#include "screens/screens_support.h"
#include "support/process.h"
#include "support/shot.h"

namespace kav::testing {
namespace {

namespace fs = std::filesystem;

// One user move: the first free cell in the order of preference; the other presses are dropped.
// Each is handed over at the program's next wait, as if typed one by one.
std::string one_move(const std::string& preference) {
    std::string s;
    for (const char cell : preference) s += std::string("press ") + cell + "\nwait 0\n";
    return s + "wait 5\n";
}

std::string match(const std::string& level_key, const std::string& preference, int number) {
    const std::string name = "match" + std::to_string(number);
    std::string s = "press " + level_key + "\nwait 5\npress 3\nwait 6\n";
    for (int move = 0; move < 15; ++move) s += one_move(preference);
    return s + "wait 25\nshot " + name + "_result\npress j\nwait 6\n";
}

// The title menu: the explanation page, back, the information page, back, START.
const std::string title_walk =
    "wait 0.5\nshot title\n"
    "press enter\nwait 1\nshot explanation\npress q\nwait 0.3\nshot title_after_explanation\n"
    "press right\nwait 0.2\npress enter\nwait 1\nshot information\npress enter\nwait 0.3\nshot title_after_information\n"
    "press right\nwait 0.2\npress enter\nwait 6\n";

// The computer's moves come from the random generator, seeded from the clock at each match, so
// the outcomes follow from these orders of preference only as long as the run's timing stays.
// They were picked so that the three matches end won (beginner), lost (expert) and drawn (expert).
std::string whole_script() {
    return title_walk + match("a", "519372846", 1) + match("e", "519372846", 2) + match("e", "291534768", 3) +
           "press n\nwait 5\n";
}

const std::uint32_t title_grey = standard_rgb(7);
const std::uint32_t dark_red = rgb63(15, 0, 0);

std::uint32_t game_rgb(int attribute) { return attribute == 0 ? dark_red : standard_rgb(attribute); }

void expect_title(const Shot& shot, int lit_button) {
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 350);
    EXPECT_EQ(shot.rgb(0, 0), 0x000000U);
    EXPECT_EQ(shot.rgb(300, 150), title_grey);
    EXPECT_EQ(shot.rgb(563, 150), standard_rgb(8)) << "shadow";
    EXPECT_EQ(shot.text(10, 24, 23, title_grey), "K A V O R I M E N T A S");
    EXPECT_EQ(shot.text_rgb(10, 24, title_grey), standard_rgb(15));
    EXPECT_EQ(shot.text(13, 16, 9, title_grey), "Erklärung");
    EXPECT_EQ(shot.text_rgb(13, 16, title_grey), standard_rgb(1));
    const std::array<int, 3> ring_x{108, 248, 448};
    for (int b = 1; b <= 3; ++b) {
        EXPECT_EQ(shot.rgb(ring_x[static_cast<std::size_t>(b - 1)], 175), standard_rgb(b == lit_button ? 15 : 8)) << "button " << b;
    }
}

enum class Outcome { won, lost, drawn };


// Reads the result of a match from the scoreboard of its shot and checks the screen for it.
Outcome expect_result_screen(const Shot& shot, const PictureStore& lost_picture, const PictureStore& drawn_picture) {
    const int computer = shot.text(6, 62, 1, dark_red)[0] - '0';
    const int user = shot.text(8, 62, 1, dark_red)[0] - '0';
    const Outcome outcome = user > computer ? Outcome::won : user < computer ? Outcome::lost : Outcome::drawn;
    static const std::array<const char*, 3> sentences{"Sie haben den Computer geschlagen!",
                                                      "Sie haben gegen den Computer verloren!",
                                                      "Sie haben ein Unentschieden erzielt!"};
    const std::string sentence = sentences[static_cast<std::size_t>(outcome)];
    EXPECT_EQ(shot.text(25, 7, static_cast<int>(sentence.size()), dark_red), sentence);
    EXPECT_EQ(shot.text_rgb(25, 7, dark_red), standard_rgb(9));
    if (outcome == Outcome::won) {
        // At the beginner level the board keeps the last game: its dark grey cells, no curtain.
        EXPECT_EQ(shot.rgb(55, 200), standard_rgb(8));
        return outcome;
    }
    const PictureStore& picture = outcome == Outcome::lost ? lost_picture : drawn_picture;
    EXPECT_EQ(shot.rgb(55, 200), standard_rgb(outcome == Outcome::lost ? 4 : 1)) << "the curtain's margin";
    int wrong = 0;
    for (int y = 61; y <= 340; ++y) {
        for (int x = 58; x <= 337; ++x) {
            wrong += shot.rgb(x, y) != game_rgb(picture_pixel(picture, (x - 58) % 35, (y - 61) % 40));
        }
    }
    EXPECT_EQ(wrong, 0) << "the tiled picture";
    return outcome;
}

TEST(EndToEnd, TitleMenuPagesAndTheThreeOutcomes) {
    const ScratchDir scratch("screens_walk");
    const BinaryRun run = run_headless(KAVORIMENTAS_BINARY, scratch.path, whole_script());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.stderr_text, "");

    expect_title(Shot(run.shots / "title.png"), 1);
    expect_title(Shot(run.shots / "title_after_explanation.png"), 1);
    expect_title(Shot(run.shots / "title_after_information.png"), 2);

    const Shot explanation(run.shots / "explanation.png");
    EXPECT_EQ(explanation.text(6, 30, 23, title_grey), "K A V O R I M E N T A S");
    EXPECT_EQ(explanation.text(8, 15, 54, title_grey), "Bei dem Programm »Kavorimentas« handelt es sich um ein");
    EXPECT_EQ(explanation.rgb(180, 265), standard_rgb(2)) << "a small green stone";
    EXPECT_EQ(explanation.rgb(320, 254), standard_rgb(3)) << "the small board";

    const Shot information(run.shots / "information.png");
    EXPECT_EQ(information.text(18, 20, 43, title_grey), "Programm-Abbruch: ALT-E   Ton an/aus: ALT-S");
    const std::string web = KAVORIMENTAS_WEB_ADDRESS;
    EXPECT_EQ(information.text(12, 26, static_cast<int>(web.size()), title_grey), web);
    const std::uint32_t frame = information.rgb(155, 210);
    EXPECT_TRUE(frame == standard_rgb(15) || frame == standard_rgb(11)) << std::hex << frame;

    PictureStore lost_picture;
    PictureStore drawn_picture;
    load_picture("kavo1.zvk", lost_picture, {KAVORIMENTAS_BUILD_DIR});
    load_picture("kavo2.zvk", drawn_picture, {KAVORIMENTAS_BUILD_DIR});
    std::set<Outcome> outcomes;
    for (int number = 1; number <= 3; ++number) {
        const Shot shot(run.shots / ("match" + std::to_string(number) + "_result.png"));
        ASSERT_EQ(shot.height, 480);
        outcomes.insert(expect_result_screen(shot, lost_picture, drawn_picture));
    }
    EXPECT_EQ(outcomes.size(), 3U) << "the orders of preference no longer give all three outcomes; pick others";
}

}  // namespace
}  // namespace kav::testing
