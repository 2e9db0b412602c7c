// Music notation on the speaker, with a clock that jumps to each deadline: whatever the text,
// every note has a frequency of the scale and a length, the clock only moves forward, tones
// start no earlier than they are given and in order, and the queue never holds more than its
// places.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/melody.h"
#include "platform/speaker.h"

namespace {

using namespace kav;

class VirtualClockHost final : public HostClock, public HostSpeaker, public HostLog {
public:
    double time = 0;
    double last_tone_end = 0;
    Speaker* speaker = nullptr;

    double now() override { return time; }
    double start_time_of_day() override { return 0; }
    void wait_until(double deadline) override {
        FUZZ_CHECK(std::isfinite(deadline));
        if (deadline > time) time = deadline;
        if (speaker != nullptr) FUZZ_CHECK(speaker->waiting_places() <= Speaker::queue_places);
    }
    double frame_period() override { return 1.0 / 70; }
    void tone(int hz, double start, double end) override {
        FUZZ_CHECK(hz > 0);
        FUZZ_CHECK(start >= time && end > start && std::isfinite(end));
        FUZZ_CHECK(start >= last_tone_end - 1e-9);
        last_tone_end = end;
    }
    void silence(double at) override {
        FUZZ_CHECK(at == time);
        last_tone_end = at;
    }
    void console_output(std::string_view) override {}
    void trace(std::string_view) override {}
};

void check_entries(std::string_view text) {
    const int lowest = note_frequency(0, -1);
    const int highest = note_frequency(6, 12);
    for (const MelodyEntry& entry : parse_melody(text)) {
        if (entry.kind == MelodyEntry::Kind::background) continue;
        FUZZ_CHECK(std::isfinite(entry.seconds) && entry.seconds > 0 && entry.seconds <= 2.0);
        if (entry.kind == MelodyEntry::Kind::note) FUZZ_CHECK(entry.hz >= lowest && entry.hz <= highest);
    }
}

}  // namespace

// The input is melodies separated by '|'; a part that starts with '!' is a tone instead, its
// next two bytes the frequency and the third its length in eighths of a tick (0 silences).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    VirtualClockHost host;
    Speaker speaker(host, host, host);
    host.speaker = &speaker;
    std::size_t from = 0;
    while (from <= input.size()) {
        const std::size_t bar = std::min(input.find('|', from), input.size());
        const std::string_view part = input.substr(from, bar - from);
        from = bar + 1;
        const double before = host.time;
        if (part.size() >= 4 && part[0] == '!') {
            const int hz = static_cast<std::uint8_t>(part[1]) | static_cast<std::uint8_t>(part[2]) << 8;
            speaker.play_tone(hz, static_cast<float>(static_cast<std::uint8_t>(part[3])) / 8.0F);
        } else {
            check_entries(part);
            speaker.play_melody(part);
        }
        FUZZ_CHECK(host.time >= before);
        FUZZ_CHECK(speaker.waiting_places() <= Speaker::queue_places);
        FUZZ_CHECK(speaker.sound_end() >= host.time || speaker.waiting_places() == 0);
    }
    return 0;
}
