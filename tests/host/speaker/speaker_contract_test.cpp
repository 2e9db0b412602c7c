// The speaker's contract (platform/host.h), one table of cases that every speaker backend that
// runs here passes: tones that follow each other stay one unbroken sound, a gap parts them, and
// a silence cuts the sounding tone and forgets those to come. What a backend played is read back
// as runs of sound between exact silences (a square wave never passes through 0). A speaker
// added later joins the list of types below and gets the table.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "host/speaker/sdl_speaker.h"
#include "host/speaker/wav_speaker.h"

namespace kav {
namespace {

// One thing the platform hands the speaker, in seconds from the case's start: a tone from
// `start` to `end`, handed over ahead at the start, or (hz 0) a silence at `start`, handed over
// at that moment.
struct Step {
    int hz;
    double start;
    double end;
};

// What must be heard: runs of sound, each its start (from the first run's) and its length.
// A run with a length of 0 is any run shorter than `cut_before`.
struct Run {
    double start;
    double length;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<Run> runs;
    double cut_before = 0;  // for a cut run: it ends before this
};

const Case cases[] = {
    {"tones back to back are one sound", {{440, 0.0, 0.3}, {880, 0.3, 0.6}}, {{0, 0.6}}},
    {"a tone a moment late is joined all the same", {{440, 0.0, 0.3}, {880, 0.3006, 0.6}}, {{0, 0.6}}},
    {"a gap parts two tones", {{440, 0.0, 0.2}, {660, 0.4, 0.6}}, {{0, 0.2}, {0.4, 0.2}}},
    {"a silence cuts the tone and forgets the next", {{440, 0.0, 0.6}, {880, 0.6, 1.2}, {0, 0.2, 0}}, {{0, 0}}, 0.6},
};

std::filesystem::path scratch_file(const std::string& name) {
    return std::filesystem::path(::testing::TempDir()) / (name + "_" + std::to_string(::getpid()));
}

std::vector<std::int16_t> samples_in(const std::filesystem::path& file, std::size_t skip) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> samples;
    for (std::size_t i = skip; i + 1 < bytes.size(); i += 2) {
        samples.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                    static_cast<std::uint8_t>(bytes[i + 1]) << 8));
    }
    return samples;
}

struct Played {
    std::vector<std::int16_t> samples;
    double rate;
};

// The headless sound file, on virtual time: every step at its moment exactly.
struct WavBackend {
    static constexpr double tolerance = 0.003;

    static Played play(const Case& c) {
        const std::filesystem::path file = scratch_file("speaker_wav");
        const double base = 0.1;
        {
            WavRecorder speaker(file);
            double end = base;
            for (const Step& step : c.steps) {
                if (step.hz > 0) {
                    speaker.tone(step.hz, base + step.start, base + step.end);
                } else {
                    speaker.advance(base + step.start);
                    speaker.silence(base + step.start);
                }
                end = std::max(end, base + step.end);
            }
            speaker.finish(end + 0.1);
        }
        Played played{samples_in(file, 44), WavRecorder::sample_rate};
        std::filesystem::remove(file);
        return played;
    }
};

// The window's sound card, on SDL's disk driver, which plays into a file at the pace of a
// device: real time, with tones handed over ahead as the game hands them, a silence at its moment.
struct SdlDiskBackend {
    static constexpr double tolerance = 0.010;
    static constexpr double rate = 48000;  // what the window asks the device for
    static constexpr double lead = 1.0;    // time enough for the device to open

    static Played play(const Case& c) {
        const std::filesystem::path file = scratch_file("speaker_disk");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        const auto clock_start = std::chrono::steady_clock::now();
        const auto now = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - clock_start).count(); };
        {
            SdlAudio speaker(clock_start);
            const double base = now() + lead;
            double end = base;
            for (const Step& step : c.steps) {
                if (step.hz > 0) {
                    speaker.tone(step.hz, base + step.start, base + step.end);
                } else {
                    while (now() < base + step.start) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    speaker.silence(now());
                }
                end = std::max(end, base + step.end);
            }
            while (now() < end + 0.3) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_TRUE(speaker.shut_down());
        }
        Played played{samples_in(file, 0), rate};
        std::filesystem::remove(file);
        return played;
    }
};

std::vector<Run> runs_of(const Played& played) {
    std::vector<Run> runs;
    const std::vector<std::int16_t>& s = played.samples;
    std::size_t i = 0;
    double first = -1;
    while (i < s.size()) {
        while (i < s.size() && s[i] == 0) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != 0) ++i;
        if (i == start) continue;
        if (first < 0) first = start / played.rate;
        runs.push_back({start / played.rate - first, (i - start) / played.rate});
    }
    return runs;
}

template <typename Backend>
class SpeakerContract : public ::testing::Test {};

using Speakers = ::testing::Types<WavBackend, SdlDiskBackend>;
TYPED_TEST_SUITE(SpeakerContract, Speakers);

TYPED_TEST(SpeakerContract, TonesJoinPartAndFallSilentAsHandedOver) {
    for (const Case& c : cases) {
        const std::vector<Run> heard = runs_of(TypeParam::play(c));
        ASSERT_EQ(heard.size(), c.runs.size()) << c.name;
        for (std::size_t i = 0; i < heard.size(); ++i) {
            EXPECT_NEAR(heard[i].start, c.runs[i].start, TypeParam::tolerance) << c.name << ", run " << i;
            if (c.runs[i].length > 0) {
                EXPECT_NEAR(heard[i].length, c.runs[i].length, TypeParam::tolerance) << c.name << ", run " << i;
            } else {
                EXPECT_LT(heard[i].length, c.cut_before - TypeParam::tolerance) << c.name << ", run " << i;
                EXPECT_GT(heard[i].length, 0.1) << c.name << ", run " << i;
            }
        }
    }
}

}  // namespace
}  // namespace kav
