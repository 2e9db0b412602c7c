// Whether tones that follow each other stay joined and melodies keep their rhythm in the window
// host: plays what the game plays (the curtains' 149 tones back to back with drawing between them,
// the confirmation signals, a foreground melody, then the long background melody) through the
// real host into a sound driver, and reads what was played back from a file. With
// TONE_JOINS_RESTS=N it then plays the sound switch's falling signal (three tones, each waiting
// for the one before) N times, each after a silence long enough for the sound device to rest:
// each must sound whole, as one unbroken run. Run it with bench/tone_joins.sh, which also loads
// the machine and starts sound servers. Prints figures; judges nothing.
//   tone_joins SOUND_FILE   (SDL's disk driver writing SOUND_FILE, or a server's monitor recorded there)

#include <algorithm>
#include <array>
#include <utility>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "sound_runs.h"
#include "host/speaker/tone_renderer.h"
#include "host/speaker/sdl_speaker.h"
#include "host/window/sdl_host.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/melody.h"
#include "platform/pc.h"

namespace {

using kav::bench::SoundRun;
using kav::bench::sound_runs;

using namespace kav;

constexpr int rate = 48000;
constexpr std::string_view background_melody =
    "MB O2 L60 CC+EeFgDd+Gg+EfAa+Fgbcgg+ O2 L10 D cc L4 c O4 L30 ccccccccc L30 ddddddddddddddd";

// The sound switch's falling signal, in clock ticks.
constexpr std::array<std::pair<int, float>, 3> falling_signal{{{160, 0.8F}, {80, 1.0F}, {40, 0.5F}}};

int rests_wanted() {
    const char* text = std::getenv("TONE_JOINS_RESTS");
    return text != nullptr ? std::max(0, std::atoi(text)) : 0;
}

double ms(double samples) { return samples * 1000.0 / rate; }

// How late the program came back to each curtain tone after the one before had ended: what
// the host's lead has to cover for the tones to stay joined.
std::vector<double> play(Pc& pc, SdlHost& host) {
    pc.set_screen_mode(ScreenMode::game);
    std::vector<double> late_ms;
    // The curtains: a ring drawn, a tone that waits for the one before, the ring redrawn.
    int right = 350, top = 52, bottom = 346;
    double first = 0;
    for (int left = 52; left <= 200; ++left, --right, ++top, --bottom) {
        pc.draw_box(left, top, right, bottom, 12);
        const int k = left - 52;
        if (k == 0) first = host.now();  // the first tone starts when it is played
        pc.play_tone(right, 0.4F);
        if (k > 0) late_ms.push_back((host.now() - first - k * ticks_to_seconds(0.4)) * 1000.0);
        pc.draw_box(left, top, right, bottom, 4);
    }
    for (int i = 0; i < 18; ++i) pc.idle();  // a second: far apart in the stream too
    for (int i = 0; i < 10; ++i) {
        pc.play_tone(1000, 0.05F);
        pc.play_tone(2000, 0.05F);
        for (int t = 0; t < 3; ++t) pc.idle();
    }
    pc.play_melody("O2 L4 CCC");
    for (int i = 0; i < 4; ++i) pc.idle();
    for (int rest = 0; rest < rests_wanted(); ++rest) {
        const double until = host.now() + ToneRenderer::rest_after_silence + 0.6;
        while (host.now() < until) pc.idle();
        for (const auto& [hz, ticks] : falling_signal) pc.play_tone(hz, ticks);
    }
    for (int i = 0; i < 4; ++i) pc.idle();
    pc.play_melody(background_melody);
    const float until = pc.timer_seconds() + 4.0F;
    while (pc.timer_seconds() < until) pc.idle();
    return late_ms;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tone_joins SOUND_FILE\n");
        return 2;
    }
    std::vector<double> late_ms;
    try {
        SdlHost host;
        PcOptions options;
        options.fonts = load_fonts();
        Pc pc(host.services(), std::move(options));
        late_ms = play(pc, host);
    } catch (const FatalError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    const std::vector<SoundRun> found = sound_runs(s);
    if (found.empty()) {
        std::printf("no sound in %s\n", argv[1]);
        return 1;
    }
    // The curtains are the first sound: one unbroken run, its tones joined without a fade.
    const double curtain = 149 * ticks_to_seconds(0.4) * rate;
    std::size_t r = 0;
    std::size_t curtain_end = found[0].start + static_cast<std::size_t>(curtain);
    int gaps = 0;
    double longest_gap = 0;
    while (r + 1 < found.size() && found[r + 1].start < curtain_end + rate / 20) {
        ++gaps;
        if (std::getenv("TONE_JOINS_DEBUG") != nullptr) {
            std::printf("gap after %.2f ms of sound: %.2f ms\n", ms(static_cast<double>(found[r].end - found[0].start)),
                        ms(static_cast<double>(found[r + 1].start - found[r].end)));
        }
        longest_gap = std::max(longest_gap, ms(static_cast<double>(found[r + 1].start - found[r].end)));
        ++r;
    }
    const double ramp = 0.0015 * rate;
    int peak = 0;
    for (std::size_t i = found[0].start; i < found[r].end; ++i) peak = std::max(peak, std::abs(int{s[i]}));
    int dips = 0;
    for (std::size_t i = found[0].start + static_cast<std::size_t>(ramp); i + static_cast<std::size_t>(ramp) < found[r].end; ++i) {
        if (s[i] != 0 && std::abs(int{s[i]}) < peak * 9 / 10) ++dips;
    }
    std::sort(late_ms.begin(), late_ms.end());
    std::printf("curtains: the program back after the tone before: median %.2f ms, p99 %.2f ms, max %.2f ms late\n",
                late_ms[late_ms.size() / 2], late_ms[late_ms.size() * 99 / 100], late_ms.back());
    std::printf("curtains: %d gaps (longest %.2f ms), %d samples faded inside; %.1f ms long, %.1f ms as played\n",
                gaps, longest_gap, dips, ms(static_cast<double>(found[r].end - found[0].start)), ms(curtain));
    ++r;
    // Ten confirmation signals, each two tones joined.
    int split_signals = 0;
    for (int i = 0; i < 10 && r < found.size(); ++i, ++r) {
        const double length = ms(static_cast<double>(found[r].end - found[r].start));
        if (length < 2 * 0.05 / 18.2 * 1000 - 0.5) ++split_signals;
    }
    std::printf("confirmation signals: %d of 10 broken\n", split_signals);
    r += 3;  // the foreground melody's three notes
    // The signals after rests: each one run, as long as its three tones.
    const int rests = rests_wanted();
    if (rests > 0) {
        double signal_ms = 0;
        for (const auto& signal_tone : falling_signal) signal_ms += ticks_to_seconds(signal_tone.second) * 1000.0;
        int broken = 0;
        double shortest = 1e9;
        std::size_t melody_notes = 0;
        for (const MelodyEntry& entry : parse_melody(background_melody)) {
            if (entry.kind == MelodyEntry::Kind::note) ++melody_notes;
        }
        const std::size_t first_melody_note = found.size() - std::min(found.size(), melody_notes);
        if (std::getenv("TONE_JOINS_DEBUG") != nullptr) {
            for (std::size_t k = r; k < first_melody_note; ++k) {
                std::printf("run at %.2f ms: %.2f ms\n", ms(static_cast<double>(found[k].start - found[0].start)),
                            ms(static_cast<double>(found[k].end - found[k].start)));
            }
        }
        for (int i = 0; i < rests && r < found.size(); ++i, ++r) {
            const double length = ms(static_cast<double>(found[r].end - found[r].start));
            shortest = std::min(shortest, length);
            if (length < signal_ms - 0.5) ++broken;
        }
        // A signal split in two leaves more runs than there are signals before the melody.
        const long extra = static_cast<long>(first_melody_note) - static_cast<long>(r);
        std::printf("signals after rests: %d of %d shorter than %.1f ms (shortest %.2f ms), %ld runs too many\n",
                    broken, rests, signal_ms, shortest, std::max(0L, extra));
        if (extra > 0) r = first_melody_note;
    }
    // The background melody: each note a run, from one onset to the next one of the melody's
    // note lengths, and all of them together as long as the notes before the last.
    std::vector<double> lengths;
    double total = 0;
    for (const MelodyEntry& entry : parse_melody(background_melody)) {
        if (entry.kind != MelodyEntry::Kind::note) continue;
        lengths.push_back(entry.seconds * 1000.0);
        total += entry.seconds * 1000.0;
    }
    total -= lengths.back();
    double worst = 0;
    for (std::size_t k = r; k + 1 < found.size(); ++k) {
        const double interval = ms(static_cast<double>(found[k + 1].start - found[k].start));
        double nearest = 1e9;
        for (const double length : lengths) nearest = std::min(nearest, std::abs(interval - length));
        worst = std::max(worst, nearest);
    }
    const double span = r < found.size() ? ms(static_cast<double>(found.back().start - found[r].start)) : 0;
    std::printf("background melody: %zu of %zu notes, onset to onset off a note length by %.2f ms at most, "
                "%.1f ms from first to last onset (%.1f ms as played)\n",
                found.size() - std::min(r, found.size()), lengths.size(), worst, span, total);
    return 0;
}
