#include "platform/speaker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "manual_host.h"

namespace kav {
namespace {

using testing::ManualHost;

class SpeakerTest : public ::testing::Test {
protected:
    ManualHost host;
    Speaker speaker{host, host, host};

    void switch_to_background() {
        speaker.play_melody("MB");
        ASSERT_TRUE(speaker.background());
    }
};

TEST_F(SpeakerTest, ForegroundToneWaitsForTheSoundBeforeIt) {
    speaker.play_tone(1000, 0.05F);
    EXPECT_EQ(host.time, 0.0) << "a tone returns as soon as it has started";
    speaker.play_tone(2000, 0.05F);
    const double first_end = ticks_to_seconds(0.05F);
    EXPECT_EQ(host.time, first_end);
    ASSERT_EQ(host.tones.size(), 2U);
    EXPECT_EQ(host.tones[0].hz, 1000);
    EXPECT_EQ(host.tones[0].start, 0.0);
    EXPECT_EQ(host.tones[0].end, first_end);
    EXPECT_EQ(host.tones[1].start, first_end);
    EXPECT_EQ(host.trace_lines, (std::vector<std::string>{"tone 1000 0.050 0.000", "tone 2000 0.050 0.003"}));
}

// The host learns a foreground sound as soon as the game plays it, a whole sound before its
// turn, so that it can place it without a lead; what the game sees stays as it was: each call
// returns at the same moment, traced at the same time, after the same waits.
TEST_F(SpeakerTest, ForegroundSoundIsHandedOverBeforeItsTurn) {
    struct Case {
        const char* name;
        void (*play)(Speaker&);
        double returns_at;
        std::vector<double> handed_at;
        std::vector<double> traced_at;
        std::uint64_t waits;
    };
    const double click = ticks_to_seconds(0.05F);
    const std::vector<Case> cases{
        {"tone pair", [](Speaker& s) { s.play_tone(1000, 0.05F); s.play_tone(2000, 0.05F); }, click, {0, 0}, {0, click}, 1},
        {"melody", [](Speaker& s) { s.play_melody("O2 L4 CCC"); }, 1.5, {0, 0, 0.5}, {0, 0.5, 1.0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualHost host;
        Speaker speaker{host, host, host};
        c.play(speaker);
        EXPECT_EQ(host.time, c.returns_at);
        EXPECT_EQ(speaker.waits(), c.waits);
        std::vector<double> tones_traced_at;
        for (std::size_t i = 0; i < host.trace_lines.size(); ++i) {
            if (host.trace_lines[i].starts_with("tone ")) tones_traced_at.push_back(host.trace_times[i]);
        }
        EXPECT_EQ(tones_traced_at, c.traced_at) << "each tone is traced when it starts";
        ASSERT_EQ(host.tones.size(), c.handed_at.size());
        for (std::size_t i = 0; i < c.handed_at.size(); ++i) {
            EXPECT_EQ(host.tones[i].handed_at, c.handed_at[i]) << "tone " << i;
            if (i > 0) {
                EXPECT_LT(host.tones[i].handed_at, host.tones[i - 1].end) << "tone " << i << " is handed over before the one before it ends";
            }
        }
    }
}

// A host that wakes late after the first tone does not open a gap: the second tone follows the
// first directly, and one that did not wait starts when it is played.
TEST_F(SpeakerTest, ForegroundToneThatWaitedFollowsTheOneBeforeHoweverLateTheHostWoke) {
    host.wakes_late = 0.001;  // shorter than a click tone
    speaker.play_tone(1000, 0.05F);
    speaker.play_tone(2000, 0.05F);
    speaker.play_melody("O2 L4 C");
    ASSERT_EQ(host.tones.size(), 3U);
    EXPECT_EQ(host.tones[1].start, host.tones[0].end);
    EXPECT_EQ(host.tones[2].start, host.tones[1].end);
    EXPECT_GT(host.time, host.tones[2].end) << "the melody's end was waited for, late";
    const double later = host.time + 1.0;
    host.time = later;
    speaker.play_tone(300, 1.0F);
    EXPECT_EQ(host.tones[3].start, later);
}

TEST_F(SpeakerTest, ForegroundMelodyReturnsWhenItsLastNoteHasEnded) {
    speaker.play_melody("O2 L4 CCC");
    EXPECT_EQ(host.time, 1.5);
    ASSERT_EQ(host.tones.size(), 3U);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(host.tones[i].hz, 262);
        EXPECT_EQ(host.tones[i].start, 0.5 * i);
        EXPECT_EQ(host.tones[i].end, 0.5 * i + 0.4375) << "a note sounds for 7/8 of its length";
    }
    ASSERT_EQ(host.trace_lines.size(), 4U);
    EXPECT_EQ(host.trace_lines[0], "melody \"O2 L4 CCC\"");
    EXPECT_EQ(host.trace_lines[3].substr(0, 9), "tone 262 ");
    EXPECT_EQ(speaker.waiting_places(), 0U);
    EXPECT_FALSE(speaker.background());
}

TEST_F(SpeakerTest, BackgroundSwitchTakesEffectWhereItStands) {
    speaker.play_melody("O2 L4 CC MB C");
    // The second note waited in the foreground for the first; the third was only queued.
    EXPECT_EQ(host.time, 0.5);
    ASSERT_EQ(host.tones.size(), 3U);
    EXPECT_EQ(host.tones[2].start, 1.0);
    EXPECT_TRUE(speaker.background());
    speaker.play_melody("O2 L4 C");
    EXPECT_EQ(host.time, 0.5) << "background mode stays for the rest of the run";
    EXPECT_EQ(host.tones[3].start, 1.5);
}

// The queue holds 38 waiting places; a place stops waiting when its sound begins.
TEST_F(SpeakerTest, BackgroundToneWaitsOnlyForRoom) {
    switch_to_background();
    for (int i = 0; i < 39; ++i) speaker.play_tone(300 + i, 1.0F);
    EXPECT_EQ(host.time, 0.0) << "one sounding and 38 waiting: all queued at once";
    EXPECT_EQ(speaker.waiting_places(), 38U);
    speaker.play_tone(400, 1.0F);
    const double second_start = ticks_to_seconds(1.0);
    EXPECT_EQ(host.time, second_start) << "the 39th waiting place waits for the first waiting tone to begin";
    ASSERT_EQ(host.tones.size(), 40U);
    EXPECT_NEAR(host.tones.back().start, 39 * second_start, 1e-9);
}

TEST_F(SpeakerTest, BackgroundMelodyReturnsOnceAllItsNotesAreQueued) {
    switch_to_background();
    speaker.play_melody("L4 " + std::string(24, 'C'));
    // Each note takes two places; note 19 waits for the closing silence of note 0 (0.4375 s),
    // and every later one for the next note to begin sounding.
    EXPECT_EQ(host.time, 0.4375 + 0.5 * 4);
    EXPECT_EQ(speaker.waiting_places(), 38U);
    EXPECT_EQ(host.tones.size(), 24U);
    EXPECT_EQ(speaker.sound_end(), 12.0);
}

TEST_F(SpeakerTest, LengthZeroSilencesAndDropsWaitingSound) {
    for (const int hz : {0, 440}) {
        SCOPED_TRACE(hz);
        ManualHost host;
        Speaker speaker{host, host, host};
        speaker.play_melody("MB");
        for (int i = 0; i < 5; ++i) speaker.play_tone(500, 2.0F);
        host.time = 0.1;
        speaker.play_tone(hz, 0.0F);
        EXPECT_EQ(host.time, 0.1) << "no wait";
        EXPECT_EQ(host.silences, std::vector<double>{0.1});
        EXPECT_EQ(speaker.waiting_places(), 0U);
        EXPECT_EQ(host.trace_lines.back(), "silence");
        speaker.play_tone(600, 1.0F);
        EXPECT_EQ(host.tones.back().start, 0.1) << "the next tone starts at once";
    }
}

TEST_F(SpeakerTest, ForegroundSilenceCutsTheSoundingTone) {
    speaker.play_tone(500, 18.2F);
    host.time = 0.25;
    speaker.play_tone(0, 0.0F);
    speaker.play_tone(600, 1.0F);
    EXPECT_EQ(host.time, 0.25) << "nothing is left to wait for";
    EXPECT_EQ(host.tones.back().start, 0.25);
}

}  // namespace
}  // namespace kav
