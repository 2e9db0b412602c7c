// Whether the game's signals sound whole when they wake a resting sound device: the real speaker
// and the window's real sound device, whose rest after silence is shortened so that the
// reopening is reached many times a minute. Plays the game's own signals in turn (the click
// pair of a confirmed answer, the sound switch's rising and falling signals, one curtain tone),
// each after a rest, into a sound driver, and reads what was played back from a file: each
// signal must be one unbroken run as long as its tones together. Run it with
// bench/signal_rests.sh, which starts the drivers. Prints figures; judges nothing.
// With `woken`, each signal but every seventh comes a moment after a key (0.5 to 50 ms, in turn)
// that woke the device ahead of it, as Alt comes before the S of Alt+S.
//   signal_rests SOUND_FILE [signals] [rest in ms] [woken]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "sound_runs.h"
#include "host/speaker/sdl_speaker.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/speaker.h"

namespace {

using kav::bench::SoundRun;
using kav::bench::sound_runs;

using namespace kav;
using SteadyClock = std::chrono::steady_clock;

constexpr int rate = 48000;

struct Signal {
    const char* name;
    std::vector<std::pair<int, float>> tones;  // hz, clock ticks
};

const std::vector<Signal> signals{
    {"click pair", {{1000, 0.05F}, {2000, 0.05F}}},
    {"sound on", {{300, 0.2F}, {400, 0.4F}, {500, 0.8F}}},
    {"sound off", {{160, 0.8F}, {80, 1.0F}, {40, 0.5F}}},
    {"curtain tone", {{350, 0.4F}}},
};

double signal_samples(const Signal& signal) {
    double samples = 0;
    for (const auto& tone : signal.tones) samples += ticks_to_seconds(tone.second) * rate;
    return samples;
}

// Only what the speaker needs: the real clock, real sleeps, and the window's sound device, which
// is asked to rest whenever the host is about to wait, as the window asks it.
class BenchHost final : public HostClock, public HostSpeaker, public HostLog {
public:
    explicit BenchHost(double rest_after) : start_(SteadyClock::now()), audio_(start_, rest_after) {}

    double now() override { return std::chrono::duration<double>(SteadyClock::now() - start_).count(); }
    double start_time_of_day() override { return 0; }
    void wait_until(double deadline) override {
        audio_.rest_when_quiet(now());
        const double left = deadline - now();
        if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(left, 0.005)));
    }
    double frame_period() override { return 1.0 / 70; }
    void tone(int hz, double start, double end) override { audio_.tone(hz, start, end); }
    void silence(double at) override { audio_.silence(at); }
    // What the window does with a key: the device starts opening before any tone comes.
    void key_came() { audio_.wake(now()); }
    void console_output(std::string_view) override {}
    void trace(std::string_view) override {}

    std::uint64_t device_opens() const { return audio_.device_opens(); }

private:
    SteadyClock::time_point start_;
    SdlAudio audio_;
};

double ms(double samples) { return samples * 1000.0 / rate; }

std::vector<std::int16_t> read_samples(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: signal_rests SOUND_FILE [signals] [rest in ms] [woken]\n");
        return 2;
    }
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;
    const double rest = (argc > 3 ? std::max(10, std::atoi(argv[3])) : 80) / 1000.0;
    const bool woken = argc > 4 && std::string_view(argv[4]) == "woken";
    constexpr double key_leads[] = {0, 0.0005, 0.002, 0.004, 0.007, 0.012, 0.05};
    std::uint64_t opens = 0;
    {
        BenchHost host(rest);
        Speaker speaker(host, host, host);
        // The device opens at start; the first signal comes after its first rest too.
        for (int i = 0; i < count; ++i) {
            // Silence beyond the rest, the device's closing and a few callbacks of slack.
            const double until = host.now() + rest + 0.06;
            while (host.now() < until) host.wait_until(until);
            const double lead = woken ? key_leads[static_cast<std::size_t>(i) % std::size(key_leads)] : 0;
            if (lead > 0) {
                host.key_came();
                const double tone_at = host.now() + lead;
                while (host.now() < tone_at) host.wait_until(tone_at);
            }
            for (const auto& [hz, ticks] : signals[static_cast<std::size_t>(i) % signals.size()].tones) {
                speaker.play_tone(hz, ticks);
            }
        }
        const double until = host.now() + 0.3;
        while (host.now() < until) host.wait_until(until);
        opens = host.device_opens();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the reader has everything

    const std::vector<std::int16_t> s = read_samples(argv[1]);
    const std::vector<SoundRun> found = sound_runs(s);
    // Runs belong to the signal they lie in: a gap inside a signal is far shorter than the rest
    // between two, which the device renders as silence before it closes.
    const std::size_t join = static_cast<std::size_t>(std::min(0.03, rest / 2) * rate);
    std::vector<std::vector<SoundRun>> heard;
    for (const SoundRun& run : found) {
        if (heard.empty() || run.start > heard.back().back().end + join) heard.emplace_back();
        heard.back().push_back(run);
    }
    std::vector<int> whole(signals.size()), split(signals.size()), short_(signals.size());
    double longest_gap = 0, most_missing = 0;
    const std::size_t n = std::min(heard.size(), static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t kind = i % signals.size();
        const std::vector<SoundRun>& parts = heard[i];
        double sounded = 0;
        for (const SoundRun& r : parts) sounded += static_cast<double>(r.end - r.start);
        const double missing = signal_samples(signals[kind]) - sounded;
        for (std::size_t k = 1; k < parts.size(); ++k) {
            longest_gap = std::max(longest_gap, ms(static_cast<double>(parts[k].start - parts[k - 1].end)));
        }
        if (std::getenv("SIGNAL_RESTS_DEBUG") != nullptr && (parts.size() > 1 || missing > 0.0005 * rate)) {
            std::printf("signal %zu (%s):", i, signals[kind].name);
            for (const SoundRun& r : parts) {
                std::printf(" [%.2f ms from the start: %.2f ms]", ms(static_cast<double>(r.start - parts[0].start)),
                            ms(static_cast<double>(r.end - r.start)));
            }
            std::printf("\n");
        }
        if (parts.size() > 1) {
            ++split[kind];
        } else if (missing > 0.0005 * rate) {
            ++short_[kind];
            most_missing = std::max(most_missing, ms(missing));
        } else {
            ++whole[kind];
        }
    }
    std::printf("%d signals, each after %.0f ms of silence%s; the device opened %llu times\n", count, rest * 1000.0,
                woken ? ", six in seven woken by a key 0.5-50 ms ahead" : "", static_cast<unsigned long long>(opens));
    std::printf("%-14s %6s %6s %6s %6s\n", "signal", "played", "whole", "gaps", "short");
    for (std::size_t k = 0; k < signals.size(); ++k) {
        int played = 0;
        for (int i = 0; i < count; ++i) played += static_cast<std::size_t>(i) % signals.size() == k ? 1 : 0;
        std::printf("%-14s %6d %6d %6d %6d\n", signals[k].name, played, whole[k], split[k], short_[k]);
    }
    std::printf("heard %zu signals of %d; longest gap inside one %.2f ms; most missing from a whole one %.2f ms\n",
                heard.size(), count, longest_gap, most_missing);
    return 0;
}
