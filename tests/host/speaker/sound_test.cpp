/*
 * Follows sound from tones to a finished WAV file and checks each stage by reading samples back.
 * WavWriter is tested for its header, its size limit and its errors; WavRecorder, which writes
 * while the clock advances, is compared with a ToneRenderer that gets the final tones at once.
 * ToneRenderer is also measured alone, by pitch and peak, and HeadlessHost runs the whole path.
 * Times are seconds at the recorder and host, but sample positions at the renderer. Files are read
 * back after finish, except for one early look at a fresh header.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/speaker/wav_speaker.h"
#include "host/speaker/tone_renderer.h"
#include "host/speaker/wav_writer.h"
#include "platform/display.h"
#include "platform/errors.h"

namespace kav {
namespace {

// Little-endian, as WAV stores its numbers. The casts to uint8_t keep a signed char from spreading
// its sign over the higher bytes, and the top byte is widened to 32 unsigned bits before it is
// shifted by 24.
std::uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
std::uint16_t le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

// Skips the 44-byte header and pairs up the rest, low byte first, so FE FF comes back as -2. The
// string must hold at least 44 bytes, or the unsigned subtraction wraps.
std::vector<std::int16_t> samples_of(const std::string& wav) {
    std::vector<std::int16_t> out((wav.size() - 44) / 2);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::int16_t>(le16(wav, 44 + 2 * i));
    return out;
}

// Positions where the wave goes from below zero to zero or above.
std::vector<std::size_t> rising_edges(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    std::vector<std::size_t> edges;
    // The look back at s[i - 1] rules out index 0, so a rise at the very first sample is not
    // counted. `to` must not exceed the size of s.
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to; ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) edges.push_back(i);
    }
    return edges;
}

// Height of the loudest sample in [from, to), whichever its sign. It gives 0 for an empty range,
// so a check for silence on an empty range passes too.
int peak(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int p = 0;
    for (std::size_t i = from; i < to; ++i) p = std::max(p, std::abs(int{s[i]}));
    return p;
}

// The process id in the name keeps test processes that run at the same time out of each other's
// files. The file is not created here, and each test removes its own.
std::filesystem::path scratch_file(const std::string& name) {
    return std::filesystem::path(::testing::TempDir()) / (name + "_" + std::to_string(::getpid()) + ".wav");
}

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// string, which the size check in expect_header then reports.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Checks a whole header against the number of sample bytes that should follow it, and that the
// file ends right after them. It returns void because ASSERT_GE needs that; a failed assert leaves
// only this helper, and the calling test goes on.
void expect_header(const std::string& wav, std::uint32_t data_bytes) {
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // 36 is the 44-byte header without the eight bytes of tag and size in front: six data bytes
    // give 42.
    EXPECT_EQ(le32(wav, 4), 36 + data_bytes);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(wav, 16), 16u);
    EXPECT_EQ(le16(wav, 20), 1);       // PCM
    EXPECT_EQ(le16(wav, 22), 1);       // mono
    EXPECT_EQ(le32(wav, 24), 44100u);
    EXPECT_EQ(le32(wav, 28), 88200u);
    EXPECT_EQ(le16(wav, 32), 2);
    EXPECT_EQ(le16(wav, 34), 16);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(le32(wav, 40), data_bytes);
    EXPECT_EQ(wav.size(), 44u + data_bytes);
}

TEST(Wav, HeaderIsFinishedWithTheSizesOfAllSamplesWritten) {
    const std::filesystem::path file = scratch_file("wav_header");
    {
        WavWriter writer(file, 44100);
        // Read while the writer still has the file open, so the constructor must already have put
        // a complete header on disk, with a data size of 0.
        expect_header(contents(file), 0);  // a valid empty file from the start
        const std::vector<std::int16_t> first{1, -2}, second{300};
        writer.write(first);
        writer.write(second);
        // The sizes can only be known now: two samples and then one make six bytes, and both size
        // fields must count the two writes together.
        writer.finish();
    }
    const std::string wav = contents(file);
    std::filesystem::remove(file);
    expect_header(wav, 6);
    EXPECT_EQ(samples_of(wav), (std::vector<std::int16_t>{1, -2, 300}));
}

TEST(Wav, AtItsLimitTheFileIsFinishedAndTheWriteRefused) {
    const std::filesystem::path file = scratch_file("wav_limit");
    {
        WavWriter writer(file, 44100, 10);  // room for five samples
        // The first write takes 6 of the 10 bytes. The second needs 8 but finds 4, so samples 4
        // and 5 go in and 6 and 7 are dropped.
        const std::vector<std::int16_t> three{1, 2, 3}, four{4, 5, 6, 7};
        writer.write(three);
        try {
            // The write that does not fit must first store what it can and finish the header, then
            // throw. The check of the file below depends on that order.
            writer.write(four);
            ADD_FAILURE() << "no error at the limit";
        } catch (const FatalError& e) {
            const std::string message = e.what();
            EXPECT_TRUE(message.starts_with("kavorimentas: the sound file ")) << message;
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find("full"), std::string::npos) << message;
        }
        EXPECT_FALSE(writer.is_open());
        // The error is raised once. After it the writer is closed, and both write and finish must
        // return quietly, so that code winding down after the error can still call them.
        writer.write(three);  // nothing more is written, and nothing fails
        writer.finish();
    }
    const std::string wav = contents(file);
    std::filesystem::remove(file);
    expect_header(wav, 10);
    EXPECT_EQ(samples_of(wav), (std::vector<std::int16_t>{1, 2, 3, 4, 5}));
    // The format's own limit: the RIFF size, 36 bytes more than the data, still fits 32 bits.
    EXPECT_LE(WavWriter::format_limit + 36, 0xFFFFFFFFull);
    // A sample is two bytes, so an odd limit would leave half a sample at the end of a full file.
    EXPECT_EQ(WavWriter::format_limit % 2, 0u);
}

TEST(Wav, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
    // Two ways to fail: /dev/full opens but refuses the data with no space left, while the other
    // path cannot be opened at all. Both must surface in the constructor with the same wording, so
    // a write error has to be noticed there and not at the first sample.
    for (const std::string name : {"/dev/full", "/no/such/folder/sound.wav"}) {
        try {
            WavWriter writer(name, 44100);
            ADD_FAILURE() << "accepted " << name;
        } catch (const FatalError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("kavorimentas: cannot write the sound file " + name))
                << e.what();
        }
    }
}

// The recorder writes the sound while the run goes on; what it writes is what rendering the
// whole run's final tones at its end gives, sample for sample.
TEST(WavRecorder, WritingAsTheRunGoesOnGivesTheSameSamplesAsRenderingAtTheEnd) {
    // One call to the recorder. `at` is when the call is made, while start and end are the span of
    // the tone, which may lie later. A silence uses only `at`.
    struct Event {
        double at;  // the run's clock when it happens
        enum { tone, silence } kind;
        int hz = 0;
        double start = 0, end = 0;
    };
    const double late = 0.0006;  // less than a ramp: a tone joined to the one before
    // Must stay sorted by `at`, because the loop below walks it once with a single index and would
    // hand over an entry that is out of order too late.
    const std::vector<Event> events = {
        {0.10, Event::tone, 440, 0.10, 0.30},
        {0.10, Event::tone, 880, 0.30, 0.50},           // back to back
        {0.50 + late, Event::tone, 660, 0.50 + late, 0.70},  // a moment late
        {0.60, Event::silence},                          // cuts the sounding tone
        {0.80, Event::tone, 1000, 0.80, 1.00},
        {0.80, Event::tone, 1200, 1.00, 1.20},
        {0.90, Event::silence},                          // cuts one, forgets the next
        {1.30, Event::tone, 300, 1.30, 1.60},
        {1.30, Event::tone, 500, 1.60 + late, 1.90},
        {1.60 + late / 2, Event::silence},               // between two tones a moment apart
        {1.70, Event::tone, 300, 1.70, 2.30},            // sounds past the end of the run
    };
    const double run_end = 2.0;

    const std::filesystem::path file = scratch_file("recorder");
    {
        WavRecorder recorder(file);
        // The clock stops at every event (a silence comes at the moment it is made) and in steps.
        std::vector<double> moments;
        // A step of 0.013 seconds is 573.3 samples at 44100, so the recorder is stopped at uneven
        // places that do not line up with the tones.
        for (double now = 0; now < run_end; now += 0.013) moments.push_back(now);
        for (const Event& e : events) moments.push_back(e.at);
        std::sort(moments.begin(), moments.end());
        std::size_t next = 0;
        for (const double now : moments) {
            // Hands over all that is due before the clock advances to the same moment, so a tone
            // starting now is known before its first samples can be written. Each event's own time
            // is among the moments, so a silence is made with the sound written no further than
            // the moment before. Events that share a time, such as the two at 0.10, go in
            // together, and the repeated moment only repeats an advance.
            for (; next < events.size() && events[next].at <= now; ++next) {
                const Event& e = events[next];
                if (e.kind == Event::tone) recorder.tone(e.hz, e.start, e.end);
                else recorder.silence(e.at);
            }
            recorder.advance(now);
        }
        // The last tone runs to 2.30 although the run ends at 2.0. The size check below expects it
        // to be written out to its own end.
        recorder.finish(run_end);
    }
    const std::vector<std::int16_t> streamed = samples_of(contents(file));
    std::filesystem::remove(file);

    // The tones as the run left them, rendered in one go.
    struct Final { int hz; double start, end; };
    std::vector<Final> tones;
    for (const Event& e : events) {
        if (e.kind == Event::tone) {
            tones.push_back({e.hz, e.start, e.end});
            continue;
        }
        // Replays a silence on the list. Tones that start at or after it go, and the others end no
        // later than it. The one at 0.60 shortens 660 Hz from 0.70 to 0.60; the one at 0.90 cuts
        // 1000 Hz and drops 1200 Hz, which would start at 1.00. At 1.6003 the 300 Hz tone has
        // already ended at 1.60 and keeps its end, while 500 Hz, due at 1.6006, is dropped. Tones
        // added later are untouched.
        std::erase_if(tones, [&](const Final& t) { return t.start >= e.at; });
        for (Final& t : tones) t.end = std::min(t.end, e.at);
    }
    ToneRenderer renderer(WavRecorder::sample_rate);
    // position_of turns seconds into sample positions, so both sides of the comparison place the
    // tones on the same grid.
    for (const Final& t : tones) renderer.add_tone(t.hz, renderer.position_of(t.start), renderer.position_of(t.end));
    // 2.3 is the end of the last tone, not of the run.
    std::vector<std::int16_t> whole(static_cast<std::size_t>(renderer.position_of(2.3)));
    renderer.render(whole.data(), whole.size());
    ASSERT_EQ(streamed.size(), whole.size());
    EXPECT_TRUE(streamed == whole);
    // Two silent results would also be equal, so this makes sure the 440 Hz tone is really there.
    EXPECT_GT(peak(streamed, static_cast<std::size_t>(0.2 * 44100), static_cast<std::size_t>(0.25 * 44100)), 0);
}

TEST(ToneRenderer, SquareWaveHasTheTonesPeriodAndVolume) {
    const int rate = 44100;
    for (int hz : {37, 440, 2000}) {
        ToneRenderer r(rate);
        // One second exactly, so the tone fills the whole buffer and about hz rising edges are
        // found.
        r.add_tone(hz, 0, rate);
        std::vector<std::int16_t> s(static_cast<std::size_t>(rate));
        r.render(s.data(), s.size());
        const std::vector<std::size_t> edges = rising_edges(s, 0, s.size());
        ASSERT_GE(edges.size(), 10u) << hz;
        // n edges enclose n - 1 periods. The mean can be a fraction although each edge is a whole
        // sample, as it must be for 2000 Hz, where a period is 22.05 samples.
        const double period = static_cast<double>(edges.back() - edges.front()) / static_cast<double>(edges.size() - 1);
        EXPECT_NEAR(period, static_cast<double>(rate) / hz, 0.05) << hz;
        EXPECT_NEAR(peak(s, 1000, 40000), 0.15 * 32767, 2) << hz;
    }
}

TEST(ToneRenderer, RampsAtStartAndStopButNotBetweenBackToBackTones) {
    const int rate = 48000;
    // The ramp's length in samples, from the renderer's own constant, so the checks follow it if
    // it is changed.
    const std::int64_t ramp = std::llround(ToneRenderer::ramp_seconds * rate);
    ToneRenderer r(rate);
    r.add_tone(1000, 100, 4900);
    r.add_tone(500, 4900, 9700);  // straight after the first
    r.add_tone(800, 20000, 30000);
    std::vector<std::int16_t> s(32000);
    r.render(s.data(), s.size());
    // Taken from the middle of the first tone as the yardstick for the checks below, so that they
    // do not depend on the volume.
    const int full = peak(s, 1000, 4000);
    EXPECT_EQ(peak(s, 0, 100), 0);
    EXPECT_LT(std::abs(s[100]), full / 10) << "sound fades in";
    EXPECT_EQ(peak(s, 100 + static_cast<std::size_t>(ramp), 4900), full);
    // Across the join the wave keeps its full height and its phase: the first 500 Hz half-period
    // continues the level where the 1000 Hz wave stood, and no sample is quieter than full.
    for (std::size_t i = 4800; i < 5000; ++i) EXPECT_EQ(std::abs(s[i]), full) << i;
    // The second tone has nothing straight after it, so it fades within its last samples and is
    // over at 9700.
    EXPECT_LT(std::abs(s[9699]), full / 10) << "sound fades out";
    EXPECT_EQ(peak(s, 9700, 20000), 0);
    EXPECT_LT(std::abs(s[20000]), full / 10) << "after a gap the next tone fades in again";
}

TEST(ToneRenderer, ATinyGapBetweenTonesIsClosedNotFaded) {
    const int rate = 48000;
    ToneRenderer r(rate);
    r.add_tone(1000, 0, 4800);
    // The gap is 30 samples, 4800 to 4829.
    r.add_tone(1000, 4830, 9600);  // 0.6 ms late, as a program that woke a moment late
    std::vector<std::int16_t> s(9600);
    r.render(s.data(), s.size());
    const int full = peak(s, 1000, 4000);
    for (std::size_t i = 4700; i < 4900; ++i) EXPECT_EQ(std::abs(s[i]), full) << i;
}

TEST(ToneRenderer, SilenceForgetsLaterTonesAndFadesTheSoundingOne) {
    const int rate = 48000;
    ToneRenderer r(rate);
    r.add_tone(440, 0, 48000);
    r.add_tone(880, 48000, 96000);
    std::vector<std::int16_t> s(10000);
    r.render(s.data(), s.size());
    // Position 5000 has been rendered already and cannot be taken back, so the fade can only begin
    // at 10000, which is rest[0].
    r.silence(5000);  // already behind the rendering: the tone fades out from where it is
    std::vector<std::int16_t> rest(100000);
    r.render(rest.data(), rest.size());
    const std::size_t ramp = static_cast<std::size_t>(std::llround(ToneRenderer::ramp_seconds * rate));
    EXPECT_GT(peak(rest, 0, ramp / 2), 0);
    // Also covers rest[38000], where the 880 Hz tone would have started.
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
        void pointer_pressed(int, int) override {}
        void close_requested() override {}
    } input;
    host.services().screen.attach_display(display);
    host.attach_input(input);
    host.services().speaker.tone(440, 0.5, 1.0);
    host.services().speaker.tone(1000, 1.0, 1.5);
    host.services().speaker.silence(1.25);  // cuts the second tone short
    // Moves the run's clock to 2.0, which sets the length of the file: two seconds, although the
    // sound stops at 1.25.
    host.services().clock.wait_until(2.0);
    host.finish();

    std::ifstream in(file, std::ios::binary);
    const std::string wav{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(file);
    ASSERT_GT(wav.size(), 44u);
    const int rate = static_cast<int>(le32(wav, 24));
    const std::vector<std::int16_t> s = samples_of(wav);
    EXPECT_EQ(s.size(), static_cast<std::size_t>(2 * rate)) << "two seconds of run";
    // Turns seconds into an index with the rate read from the file's own header.
    auto at = [rate](double seconds) { return static_cast<std::size_t>(seconds * rate); };
    EXPECT_EQ(peak(s, 0, at(0.5)), 0);
    const std::vector<std::size_t> edges = rising_edges(s, at(0.6), at(0.9));
    ASSERT_GE(edges.size(), 2u);
    EXPECT_NEAR(static_cast<double>(edges.back() - edges.front()) / static_cast<double>(edges.size() - 1),
                static_cast<double>(rate) / 440, 0.1);
    EXPECT_GT(peak(s, at(1.1), at(1.2)), 0);
    // The sound must have faded out by 1.25, not begun to fade there.
    EXPECT_EQ(peak(s, at(1.25), s.size()), 0);
}

}  // namespace
}  // namespace kav

namespace kav {
namespace {

// At the sound file's limit the run stops with an error; the file is whole up to there.
TEST(HeadlessSound, ARunThatFillsItsSoundFileStopsThereWithAValidFile) {
    const std::filesystem::path file = scratch_file("sound_limit");
    std::istringstream script("wait 10\n");
    HeadlessOptions options;
    options.wav_file = file;
    // 88200 bytes, or 44100 samples of two bytes.
    options.wav_limit = 44100 * 2;  // one second of sound
    HeadlessHost host(script, options);
    Display display{FontSet{}};
    struct : HostInput {
        void key_pressed(const KeyEvent&) override {}
        void pointer_pressed(int, int) override {}
        void close_requested() override {}
    } input;
    host.services().screen.attach_display(display);
    host.attach_input(input);
    // Lasts well past the limit, so the file fills while a tone is sounding.
    host.services().speaker.tone(440, 0.0, 5.0);
    // Half a second needs 44100 bytes, half the room, so nothing may be thrown yet.
    EXPECT_NO_THROW(host.services().clock.wait_until(0.5));
    try {
        // Short steps let the clock show where the run stopped. One long wait could not tell a
        // stop at the limit from one at its end.
        for (double t = 0.6; t < 10; t += 0.1) host.services().clock.wait_until(t);
        ADD_FAILURE() << "the run went on past the limit";
    } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("is full after"), std::string::npos) << e.what();
        EXPECT_LT(host.services().clock.now(), 1.1) << "stopped when the limit was reached";
    }
    // Must not throw after the error, and must leave the file as it was finished at the limit,
    // with exactly one second of data.
    host.finish();
    const std::string wav = contents(file);
    std::filesystem::remove(file);
    expect_header(wav, 44100 * 2);
}

}  // namespace
}  // namespace kav
