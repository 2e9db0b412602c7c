/*
 * Runs HeadlessHost on short scripts held in string streams and checks what comes out: input
 * events, virtual time, lock states, trace and console text, and PNG shots. Most tests build the
 * host, attach the display and an input, and only then call wait_until, which is what reads the
 * script and moves the clock. A wait may return before its deadline when input arrives, so several
 * tests repeat the same call to walk through a script step by step. The fixture gives each test
 * its own folder and streams.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "host/headless/headless_host.h"
#include "support/png_reader.h"
#include "platform/display.h"
#include "platform/errors.h"

namespace kav {
namespace {

// Records what the host delivers, with the virtual time of each delivery.
struct RecordingInput : HostInput {
    explicit RecordingInput(HeadlessHost& h) : host(h) {}
    void key_pressed(const KeyEvent& key) override {
        // std::to_string writes the clock's double with six decimals, which is why the expected
        // events read "@1.500000". Scan code and character appear as decimal numbers: the a key is
        // 30 97.
        events.push_back("key " + std::to_string(key.scan) + " " + std::to_string(key.character) + " @" +
                         std::to_string(host.services().clock.now()));
    }
    void pointer_pressed(int x, int y) override {
        events.push_back("click " + std::to_string(x) + " " + std::to_string(y) + " @" + std::to_string(host.services().clock.now()));
    }
    void close_requested() override { events.push_back("close @" + std::to_string(host.services().clock.now())); }
    // A reference, so the host has to outlive this object; the tests declare the host first and
    // the input after it.
    HeadlessHost& host;
    std::vector<std::string> events;
};

struct HeadlessFixture : ::testing::Test {
    // The process id and the test's name keep apart tests that run at the same time, and TearDown
    // removes just this one folder.
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                ("headless_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The options hand out pointers to these streams. As members they outlive every host that a
    // test body creates.
    std::ostringstream trace;
    std::ostringstream console;
    Display display{FontSet{}};

    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Gives a fresh copy each time, so a test can change one field, such as the locks, before it
    // builds its host.
    HeadlessOptions options() {
        HeadlessOptions o;
        o.shots_dir = dir;
        o.trace = &trace;
        o.console = &console;
        return o;
    }
};

TEST_F(HeadlessFixture, VirtualTimeMovesOnlyThroughWaitsAndDeliversKeysInOrder) {
    std::istringstream script("wait 1.5\npress a\nclick 639 479\npress b\nwait 2\n");
    HeadlessHost host(script, options());
    RecordingInput input(host);
    host.services().screen.attach_display(display);
    host.attach_input(input);

    EXPECT_EQ(host.services().clock.now(), 0.0);
    host.poll();
    EXPECT_EQ(host.services().clock.now(), 0.0) << "poll lets no time pass";
    // The deadline falls within the script's first wait, so 0.5 s of that wait are still owed to
    // the next call.
    host.services().clock.wait_until(1.0);  // inside the first wait: no command read, no key
    EXPECT_EQ(host.services().clock.now(), 1.0);
    EXPECT_TRUE(input.events.empty());
    host.services().clock.wait_until(100.0);  // the wait ends at 1.5, the key arrives and the wait returns early
    host.services().clock.wait_until(100.0);
    host.services().clock.wait_until(100.0);  // 2 s more, then the end of the script
    host.services().clock.wait_until(100.0);  // after the end, time keeps passing
    EXPECT_EQ(host.services().clock.now(), 100.0);
    // Script lines with no wait between them share one moment, so both keys and the click carry
    // 1.5. The close request follows at 1.5 + 2 = 3.5, where the script ends.
    const std::vector<std::string> expected{"key 30 97 @1.500000", "click 639 479 @1.500000", "key 48 98 @1.500000",
                                            "close @3.500000"};
    EXPECT_EQ(input.events, expected);
}

TEST_F(HeadlessFixture, ReadsTheNextCommandOnlyWhenTheRunNeedsIt) {
    std::istringstream script("wait 1\nnonsense\n");
    HeadlessHost host(script, options());
    RecordingInput input(host);
    host.services().screen.attach_display(display);
    host.attach_input(input);
    host.services().clock.wait_until(0.5);
    // The second call needs just the remaining 0.5 s. If the host read ahead here, the bad second
    // line would throw outside the try block and fail the test.
    host.services().clock.wait_until(1.0);  // the wait is used up just as the deadline comes: nothing more is read
    EXPECT_EQ(host.services().clock.now(), 1.0);
    try {
        // Going past 1.0 needs another command, so the parse error comes out of wait_until itself,
        // with the line's number and text.
        host.services().clock.wait_until(2.0);
        FAIL() << "the bad line went unnoticed";
    } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("nonsense"), std::string::npos) << e.what();
    }
}

TEST_F(HeadlessFixture, PressesWithNoWaitBetweenThemArriveTogether) {
    // The shot after a press shows the program's answer to it, so it waits for the program's
    // next wait; "wait 0" hands the next key over only then.
    std::istringstream script("press a\npress b\n\n# typed ahead\npress c\nshot s\npress d\nwait 0\npress e\n");
    HeadlessHost host(script, options());
    RecordingInput input(host);
    host.services().screen.attach_display(display);
    host.attach_input(input);
    // The deadline of 1 is never reached: each of the three calls returns once keys arrive, and
    // the clock stays at 0. The first call gives a, b and c and stops before the shot, the second
    // takes the shot and gives d, and the third passes "wait 0" and gives e.
    host.services().clock.wait_until(1);
    EXPECT_EQ(input.events.size(), 3U) << "a, b and c lie in the buffer before the program goes on";
    EXPECT_FALSE(std::filesystem::exists(dir / "s.png"));
    host.services().clock.wait_until(1);
    EXPECT_TRUE(std::filesystem::exists(dir / "s.png"));
    EXPECT_EQ(input.events.size(), 4U) << "d alone";
    host.services().clock.wait_until(1);
    // An ASSERT, because back() below needs an event to read.
    ASSERT_EQ(input.events.size(), 5U);
    EXPECT_EQ(input.events.back(), "key 18 101 @0.000000");
    EXPECT_EQ(host.services().clock.now(), 0.0);
}

TEST_F(HeadlessFixture, LockKeysChangeTheHostsLocksBeforeTheKeyArrives) {
    // The "wait 0" lines split the presses over three calls. Without them the keys would arrive
    // together, and the lock state after each one could not be checked.
    std::istringstream script("press capslock\nwait 0\npress j\nwait 0\npress numlock\n");
    HeadlessOptions o = options();
    // The order is Caps Lock, Num Lock, Scroll Lock, so the run starts with Scroll Lock alone on.
    // It must stay on while the other two are toggled.
    o.locks = LockState{false, false, true};
    HeadlessHost host(script, o);
    RecordingInput input(host);
    host.services().screen.attach_display(display);
    host.attach_input(input);
    EXPECT_EQ(host.locks(), (LockState{false, false, true}));
    host.services().clock.wait_until(1);
    EXPECT_EQ(host.locks(), (LockState{true, false, true}));
    host.services().clock.wait_until(1);
    EXPECT_EQ(input.events.back(), "key 36 74 @0.000000") << "Caps Lock makes the j upper case";
    host.services().clock.wait_until(1);
    EXPECT_EQ(host.locks(), (LockState{true, true, true}));
    // Replaces the whole state, which also clears the Scroll Lock that no key in the script
    // touched.
    host.set_locks(LockState{});
    EXPECT_EQ(host.locks(), LockState{});
}

TEST_F(HeadlessFixture, TraceLinesCarryTheVirtualTimeWithThreeDecimals) {
    std::istringstream script("wait 12.3456\n");
    HeadlessHost host(script, options());
    RecordingInput input(host);
    host.services().screen.attach_display(display);
    host.attach_input(input);
    // The host puts the time in front of the message: 12.3456 is rounded to 12.346, while the
    // numbers inside a message are passed through as text.
    host.services().log.trace("start");
    host.services().clock.wait_until(12.3456);
    host.services().log.trace("tone 440 3.640 12.346");
    // Called twice because the close request may end a wait early; the second call makes sure the
    // clock stands at 75 for the last trace line.
    host.services().clock.wait_until(75.0);  // the end of the script: the close request
    host.services().clock.wait_until(75.0);
    host.services().log.trace("exit 0");
    EXPECT_EQ(trace.str(), "0.000 start\n12.346 tone 440 3.640 12.346\n75.000 exit 0\n");
}

TEST_F(HeadlessFixture, ConsoleOutputIsKeptAndPassedOn) {
    // With no wait in this test the script is not needed, and neither a display nor an input has
    // to be attached for console output.
    std::istringstream script("");
    HeadlessHost host(script, options());
    host.services().log.console_output("Unsere aktuelle Freeware\n");
    host.services().log.console_output("über\n");
    EXPECT_EQ(console.str(), "Unsere aktuelle Freeware\nüber\n");
    // The text goes two ways: to the stream from the options and into the host's own copy.
    EXPECT_EQ(host.console(), console.str());
}

TEST_F(HeadlessFixture, ShotsArePngsOfTheVisibleScreenAtTheModesOwnSize) {
    struct Case {
        ScreenMode mode;
        int width, height;
    };
    // Each pass builds a new host on the same display and writes picture.png again, so the size
    // check also shows that the file is the new one.
    for (const Case c : {Case{ScreenMode::title, 640, 350}, Case{ScreenMode::game, 640, 480},
                         Case{ScreenMode::text, 640, 400}}) {
        display.set_screen_mode(c.mode);
        if (c.mode != ScreenMode::text) {
            display.fill_box(10, 20, 29, 39, 4);   // red
            // The box touches the last column and last row of the mode. A shot cut short or taken
            // at another mode's height would miss it.
            display.fill_box(630, c.height - 1, 639, c.height - 1, 14);  // yellow, bottom right
        }
        std::istringstream script("shot picture\n");
        HeadlessHost host(script, options());
        RecordingInput input(host);
        host.services().screen.attach_display(display);
    host.attach_input(input);
        host.services().clock.wait_until(1);  // the shot is taken at once, then the script ends
        const testing::PngImage png = testing::read_png((dir / "picture.png").string());
        // The sizes are asserted first, because the pixel reads below rely on them.
        ASSERT_EQ(png.width, c.width);
        ASSERT_EQ(png.height, c.height);
        std::vector<std::uint32_t> expected;
        // The whole picture is compared with the display's own rendering. The fixed colours after
        // it catch an error that both would share.
        display.render(expected);
        EXPECT_EQ(png.rgb, expected);
        if (c.mode != ScreenMode::text) {
            // Pixels are packed as 0xRRGGBB; colour 4 comes out as AA0000 and colour 14 as FFFF55.
            EXPECT_EQ(png.at(15, 25), 0xAA0000u);
            EXPECT_EQ(png.at(639, c.height - 1), 0xFFFF55u);
            EXPECT_EQ(png.at(0, 0), 0x000000u);
        }
    }
}

}  // namespace
}  // namespace kav
