#pragma once
// A headless run's sound file, written while the run goes on: the sound up to a few milliseconds
// before the run's clock is rendered and written, so the memory used stays the same however long
// the run. What is written is what rendering the run's final tones at its end would give.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <vector>

#include "host/speaker/tone_renderer.h"
#include "host/speaker/wav_writer.h"
#include "platform/host.h"

namespace kav {

class WavRecorder final : public HostSpeaker {
public:
    static constexpr int sample_rate = 44100;

    // Creates the file (FatalError if it cannot be written); `data_limit` and `fd` as for WavWriter.
    explicit WavRecorder(const std::filesystem::path& file, std::uint64_t data_limit = WavWriter::format_limit,
                         int fd = -1);

    // Times in seconds on the run's clock, tones in time order, none starting before `now`.
    void tone(int hz, double start, double end) override;
    // Cuts the tones sounding at `at` and forgets those still to come.
    void silence(double at) override;
    // The run's clock has reached `now`: writes out what can no longer change.
    void advance(double now);
    // The run ends at `now`: writes the rest (to the end of the last tone, if later) and
    // finishes the file.
    void finish(double now);

private:
    struct Tone {
        int hz;
        double start;
        double end;
    };

    void hand_over(const Tone& tone);
    void render_to(std::int64_t position);

    std::deque<Tone> open_;  // tones not begun yet, which a silence may still drop
    ToneRenderer renderer_;
    WavWriter writer_;
    std::vector<std::int16_t> chunk_;
    double sound_end_ = 0;  // end of the last tone, or later
    bool finished_ = false;
};

}  // namespace kav
