// How Pc lets time pass: idle() to the next clock tick, show_frame() for one display frame,
// the speaker's own waits, and the end of the program.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "manual_host.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/pc.h"
#include "platform/retrace.h"
#include "platform/picture.h"

namespace kav {
namespace {

using namespace testing::keys;
using testing::ManualHost;

class PcWaiting : public ::testing::Test {
protected:
    ManualHost host = [] {
        ManualHost at_midnight;
        at_midnight.time_of_day = 0.0;
        return at_midnight;
    }();
    Pc pc{host.services(), PcOptions{}};
};

TEST_F(PcWaiting, IdleSleepsToTheNextTickOrToInput) {
    pc.idle();
    EXPECT_DOUBLE_EQ(host.time, 1 / 18.2);
    EXPECT_EQ(pc.timer_seconds(), static_cast<float>(1 / 18.2));
    pc.idle();
    EXPECT_EQ(pc.timer_seconds(), static_cast<float>(2 / 18.2)) << "two idles, two ticks";

    host.press_at(host.time + 0.01, five);
    pc.idle();
    EXPECT_DOUBLE_EQ(host.time, 2 / 18.2 + 0.01) << "input ends the sleep early";
    EXPECT_EQ(pc.read_key(), "5");
}

// Only a loop that does nothing but find no key between its idles may sleep until input: the
// first pass waits for the tick, as it cannot know what the loop is; any other step in the loop
// (the clock read, a drawing, a key typed by a tap still waiting) keeps every wait to its tick.
TEST_F(PcWaiting, OnlyALoopThatWaitsForAKeyAloneSleepsUntilInput) {
    struct Case {
        const char* loop;
        std::function<void(Pc&)> also;  // what the loop does beside read_key
        std::size_t input_waits;        // of five passes
    };
    const std::vector<Case> cases{
        {"read_key alone", [](Pc&) {}, 4},
        {"and the clock", [](Pc& p) { p.timer_seconds(); }, 0},
        {"and a drawing", [](Pc& p) { p.fill_box(0, 0, 1, 1, 2); }, 0},
    };
    for (const Case& c : cases) {
        ManualHost fresh;
        Pc waiting{fresh.services(), PcOptions{}};
        waiting.set_screen_mode(ScreenMode::game);
        for (int pass = 0; pass < 5; ++pass) {
            c.also(waiting);
            EXPECT_EQ(waiting.read_key(), "") << c.loop;
            waiting.idle();
        }
        EXPECT_EQ(fresh.input_wait_deadlines.size(), c.input_waits) << c.loop;
        EXPECT_EQ(fresh.wait_deadlines.size(), 5U) << c.loop << ": each wait is still given its tick";
    }

    // A key that a tap typed just as the idle began keeps the wait to its tick; a key that
    // comes during the waits is read at its moment.
    pc.set_screen_mode(ScreenMode::game);
    pc.set_pointer_targets({{0, 0, 639, 479, {"5"}}});
    pc.idle();
    EXPECT_EQ(pc.read_key(), "");
    host.click(10, 10);
    pc.idle();
    EXPECT_TRUE(host.input_wait_deadlines.empty());
    EXPECT_EQ(pc.read_key(), "5");
    const double pressed = host.time + 3.0;
    host.press_at(pressed, five);
    while (pc.read_key().empty()) pc.idle();
    EXPECT_DOUBLE_EQ(host.time, pressed);
    EXPECT_FALSE(host.input_wait_deadlines.empty());
}

// The shape of every pause of the game: read the clock, idle until it has moved past start + 1.
TEST_F(PcWaiting, APauseOfOneSecondEndsOnTheFirstTickAfterIt) {
    host.time = 0.03;
    const float start = pc.timer_seconds();
    int passes = 0;
    while (pc.timer_seconds() <= start + 1.0F) {
        pc.idle();
        ++passes;
    }
    EXPECT_EQ(passes, 19);
    EXPECT_GT(host.time, 1.0);
    EXPECT_LT(host.time, 1.0 + 1 / 18.2);
}

TEST_F(PcWaiting, ShowFrameLetsOneWholeFramePass) {
    host.frame = 0.02;
    host.time = 1.0;
    host.press_at(1.005, five);
    pc.show_frame();
    EXPECT_DOUBLE_EQ(host.time, 1.02) << "input does not shorten the frame";
    EXPECT_EQ(pc.read_key(), "5");
}

// On a host that wakes late (a window, a page), frames still follow one another on the
// retrace's beat, so an animation lasts as long as headless; any other wait starts the beat afresh.
TEST_F(PcWaiting, FramesFollowTheRetracesBeatHoweverLateTheHostWakes) {
    host.frame = retrace_period;
    host.time = 1.0;
    host.wakes_late = 0.004;
    for (int frame = 0; frame < 70; ++frame) pc.show_frame();
    ASSERT_EQ(host.wait_deadlines.size(), 70U);
    for (std::size_t k = 0; k < host.wait_deadlines.size(); ++k) {
        EXPECT_NEAR(host.wait_deadlines[k], 1.0 + static_cast<double>(k + 1) * retrace_period, 1e-9) << "frame " << k;
    }
    EXPECT_NEAR(host.time, 2.0 + 0.004, 1e-9) << "70 frames are one second, and the last wake's lateness";

    pc.idle();
    const double after_idle = host.time;
    pc.show_frame();
    EXPECT_DOUBLE_EQ(host.wait_deadlines.back(), after_idle + retrace_period) << "a new beat after another wait";

    host.wakes_late = 0.02;  // a frame that ran over a whole period (a slow present)
    pc.show_frame();
    const double overrun = host.time;
    host.wakes_late = 0;
    pc.show_frame();
    EXPECT_DOUBLE_EQ(host.wait_deadlines.back(), overrun + retrace_period) << "no rush to catch up";
}

TEST_F(PcWaiting, EndProgramSilencesTracesAndThrows) {
    pc.play_melody("MB L4 CCCC");
    host.time = 0.3;
    try {
        pc.end_program(3);
        FAIL();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 3);
    }
    EXPECT_EQ(host.silences, std::vector<double>{0.3});
    EXPECT_EQ(host.trace_lines.back(), "exit 3");
}

TEST(PcEnd, AnEndThroughAnErrorSilencesTheSpeakerToo) {
    ManualHost host;
    {
        Pc pc{host.services(), PcOptions{}};
        pc.play_melody("MB L4 CCCC");
        host.time = 0.3;
        EXPECT_THROW(pc.put_image(0, 0, PictureStore{}), FatalError) << "no picture, and the text mode";
    }
    EXPECT_EQ(host.silences, std::vector<double>{0.3});

    ManualHost quiet_host;
    { Pc pc{quiet_host.services(), PcOptions{}}; }
    EXPECT_TRUE(quiet_host.silences.empty()) << "nothing to silence";
}

class FixedRandom final : public RandomSource {
public:
    explicit FixedRandom(std::vector<float>& seeds) : seeds_(seeds) {}
    void seed(float seed) override { seeds_.push_back(seed); }
    float next() override { return 0.25F; }

private:
    std::vector<float>& seeds_;
};

TEST(PcRandom, OptionsReplaceTheGeneratorAndTheOwnOneRepeats) {
    ManualHost host;
    std::vector<float> seeds;
    PcOptions options;
    options.random = std::make_unique<FixedRandom>(seeds);
    Pc scripted{host.services(), std::move(options)};
    scripted.randomize(12.5F);
    EXPECT_EQ(scripted.random_unit(), 0.25F);
    EXPECT_EQ(seeds, std::vector<float>{12.5F});

    Pc a{host.services(), PcOptions{}};
    Pc b{host.services(), PcOptions{}};
    a.randomize(43200.0F);
    b.randomize(43200.0F);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.random_unit(), b.random_unit());
}

}  // namespace
}  // namespace kav
