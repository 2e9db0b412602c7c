/*
 * Renders square-wave tones to 16-bit samples and judges them by measurement instead of stored
 * recordings. The helpers turn WAV bytes back into samples, take pitch from the spacing of rising
 * edges and loudness from the peak. The tests climb from the bytes of wav_bytes, through
 * ToneRenderer used alone with sample positions, to a HeadlessHost run that takes seconds and
 * leaves a file. A renderer keeps its place between render calls, so the order of add_tone, render
 * and silence matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "host/headless_host.h"
#include "host/tone_renderer.h"
#include "host/wav_writer.h"
#include "platform/display.h"

namespace kav {
namespace {

// Reads four bytes, lowest first: 44 AC 00 00 gives 0xAC44, which is 44100. Each byte passes
// through uint8_t because a plain char may be signed, and a byte of 0x80 or more would then fill
// the higher bits with ones.
std::uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
std::uint16_t le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

// Needs at least the 44 header bytes, since the subtraction is unsigned and would wrap on a
// shorter string. An odd last byte is dropped by the division.
std::vector<std::int16_t> samples_of(const std::string& wav) {
    std::vector<std::int16_t> out((wav.size() - 44) / 2);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::int16_t>(le16(wav, 44 + 2 * i));
    return out;
}

// Positions where the wave goes from below zero to zero or above.
std::vector<std::size_t> rising_edges(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    std::vector<std::size_t> edges;
    // Starts at 1 at the earliest because each step looks back at s[i - 1]. The positions returned
    // count from the start of s, not from `from`.
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to; ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) edges.push_back(i);
    }
    return edges;
}

// Largest distance from zero in [from, to). An empty range gives 0, and a result of 0 means every
// sample there is exactly silent. Widening to int first lets -32768 count as 32768.
int peak(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int p = 0;
    for (std::size_t i = from; i < to; ++i) p = std::max(p, std::abs(int{s[i]}));
    return p;
}

TEST(Wav, HeaderDescribesSixteenBitMonoPcm) {
    const std::string wav = wav_bytes({1, -2, 300}, 44100);
    ASSERT_EQ(wav.size(), 44u + 6u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own eight bytes of tag and size: 50 bytes in all give 42.
    EXPECT_EQ(le32(wav, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(wav, 16), 16u);
    EXPECT_EQ(le16(wav, 20), 1);       // PCM
    EXPECT_EQ(le16(wav, 22), 1);       // mono
    EXPECT_EQ(le32(wav, 24), 44100u);
    // Bytes per second: 44100 samples of two bytes each.
    EXPECT_EQ(le32(wav, 28), 88200u);
    EXPECT_EQ(le16(wav, 32), 2);
    EXPECT_EQ(le16(wav, 34), 16);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(le32(wav, 40), 6u);
    EXPECT_EQ(samples_of(wav), (std::vector<std::int16_t>{1, -2, 300}));
}

TEST(ToneRenderer, SquareWaveHasTheTonesPeriodAndVolume) {
    const int rate = 44100;
    for (int hz : {37, 440, 2000}) {
        ToneRenderer r(rate);
        r.add_tone(hz, 0, rate);
        std::vector<std::int16_t> s(static_cast<std::size_t>(rate));
        r.render(s.data(), s.size());
        const std::vector<std::size_t> edges = rising_edges(s, 0, s.size());
        ASSERT_GE(edges.size(), 10u) << hz;
        // Averaging over all the edges beats down the rounding of each edge to a whole sample. At
        // 37 Hz the period is 1191.89 samples, and one sample of error spread over some 36 periods
        // is about 0.03, inside the 0.05 allowed.
        const double period = static_cast<double>(edges.back() - edges.front()) / static_cast<double>(edges.size() - 1);
        EXPECT_NEAR(period, static_cast<double>(rate) / hz, 0.05) << hz;
        // Full height is 15 percent of 32767, about 4915. The range stays away from the ramps at
        // both ends of the tone.
        EXPECT_NEAR(peak(s, 1000, 40000), 0.15 * 32767, 2) << hz;
    }
}

TEST(ToneRenderer, RampsAtStartAndStopButNotBetweenBackToBackTones) {
    const int rate = 48000;
    const std::int64_t ramp = std::llround(ToneRenderer::ramp_seconds * rate);
    ToneRenderer r(rate);
    r.add_tone(1000, 100, 4900);
    // The first tone fills 4800 samples, exactly 100 periods of 48, so the join falls on a period
    // boundary.
    r.add_tone(500, 4900, 9700);  // straight after the first
    r.add_tone(800, 20000, 30000);
    std::vector<std::int16_t> s(32000);
    r.render(s.data(), s.size());
    const int full = peak(s, 1000, 4000);
    EXPECT_EQ(peak(s, 0, 100), 0);
    EXPECT_LT(std::abs(s[100]), full / 10) << "sound fades in";
    EXPECT_EQ(peak(s, 100 + static_cast<std::size_t>(ramp), 4900), full);
    // Across the join the wave keeps its full height and its phase: the first 500 Hz half-period
    // continues the level where the 1000 Hz wave stood, and no sample is quieter than full.
    for (std::size_t i = 4800; i < 5000; ++i) EXPECT_EQ(std::abs(s[i]), full) << i;
    // A tone's end is exclusive, so 9699 is its last sample. The fade lies inside the tone's own
    // span, which is why everything from 9700 on can be exactly zero.
    EXPECT_LT(std::abs(s[9699]), full / 10) << "sound fades out";
    EXPECT_EQ(peak(s, 9700, 20000), 0);
    EXPECT_LT(std::abs(s[20000]), full / 10) << "after a gap the next tone fades in again";
}

TEST(ToneRenderer, ATinyGapBetweenTonesIsClosedNotFaded) {
    const int rate = 48000;
    ToneRenderer r(rate);
    r.add_tone(1000, 0, 4800);
    r.add_tone(1000, 4830, 9600);  // 0.6 ms late, as a program that woke a moment late
    std::vector<std::int16_t> s(9600);
    r.render(s.data(), s.size());
    const int full = peak(s, 1000, 4000);
    // The window spans the 30 samples from 4800 to 4829 that no tone covers; they too must stand
    // at full height.
    for (std::size_t i = 4700; i < 4900; ++i) EXPECT_EQ(std::abs(s[i]), full) << i;
}

TEST(ToneRenderer, SilenceForgetsLaterTonesAndFadesTheSoundingOne) {
    const int rate = 48000;
    ToneRenderer r(rate);
    r.add_tone(440, 0, 48000);
    r.add_tone(880, 48000, 96000);
    std::vector<std::int16_t> s(10000);
    r.render(s.data(), s.size());
    r.silence(5000);  // already behind the rendering: the tone fades out from where it is
    std::vector<std::int16_t> rest(100000);
    // Rendering goes on where it stopped, so rest[0] is sample 10000. The second tone would have
    // begun at rest[38000], and the silence up to the end of the buffer shows that it was
    // forgotten.
    r.render(rest.data(), rest.size());
    const std::size_t ramp = static_cast<std::size_t>(std::llround(ToneRenderer::ramp_seconds * rate));
    // Some sound in the first half of the ramp tells a fade from a hard cut.
    EXPECT_GT(peak(rest, 0, ramp / 2), 0);
    EXPECT_EQ(peak(rest, ramp, rest.size()), 0);
}

TEST(HeadlessSound, WavFileHoldsTheToneTimelineOfTheWholeRun) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                                       ("sound_" + std::to_string(::getpid()) + ".wav");
    std::istringstream script("wait 2\n");
    HeadlessOptions options;
    options.wav_file = file;
    HeadlessHost host(script, options);
    Display display{FontSet{}};
    struct : HostInput {
        void key_pressed(const KeyEvent&) override {}
        void close_requested() override {}
    } input;
    host.attach(input, display);
    host.speaker_tone(440, 0.5, 1.0);
    host.speaker_tone(1000, 1.0, 1.5);
    // Handed over before the wait, so this silence lies ahead of the rendering and can take effect
    // at its exact moment.
    host.speaker_silence(1.25);  // cuts the second tone short
    host.wait_until(2.0);
    // The file is read back only after finish.
    host.finish();

    std::ifstream in(file, std::ios::binary);
    const std::string wav{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(file);
    ASSERT_GT(wav.size(), 44u);
    const int rate = static_cast<int>(le32(wav, 24));
    const std::vector<std::int16_t> s = samples_of(wav);
    EXPECT_EQ(s.size(), static_cast<std::size_t>(2 * rate)) << "two seconds of run";
    auto at = [rate](double seconds) { return static_cast<std::size_t>(seconds * rate); };
    EXPECT_EQ(peak(s, 0, at(0.5)), 0);
    // Measures well inside the first tone, clear of its start at 0.5 and of the change of pitch at
    // 1.0.
    const std::vector<std::size_t> edges = rising_edges(s, at(0.6), at(0.9));
    ASSERT_GE(edges.size(), 2u);
    EXPECT_NEAR(static_cast<double>(edges.back() - edges.front()) / static_cast<double>(edges.size() - 1),
                static_cast<double>(rate) / 440, 0.1);
    EXPECT_GT(peak(s, at(1.1), at(1.2)), 0);
    // Exact zero from 1.25 on means the fade was over by the moment of the silence, unlike a
    // silence that comes behind the rendering.
    EXPECT_EQ(peak(s, at(1.25), s.size()), 0);
}

}  // namespace
}  // namespace kav
