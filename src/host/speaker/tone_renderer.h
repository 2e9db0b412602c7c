#pragma once
// The speaker as samples: square waves at their exact frequency, with short raised-cosine ramps
// where sound starts and stops (no clicks) and an unbroken phase between back-to-back tones.
// Shared by the window's audio callback and the headless run's sound file.

#include <cstdint>
#include <deque>

namespace kav {

class ToneRenderer {
public:
    static constexpr double default_volume = 0.15;  // of full scale: audible, not harsh
    static constexpr double ramp_seconds = 0.0015;
    // After this much silence a host lets its sound output rest (the window closes its device,
    // the page suspends its sound); the next tone wakes it.
    static constexpr double rest_after_silence = 5.0;

    explicit ToneRenderer(int sample_rate, double volume = default_volume);

    int sample_rate() const { return rate_; }
    // Sample position of a time in seconds on the renderer's own time line.
    std::int64_t position_of(double seconds) const;

    // A tone from sample `start` to `end` (end excluded). Tones are added in time order; one that
    // starts before the rendering has reached is moved to the rendering position, and one that
    // starts less than a ramp after the previous one ends follows it directly.
    void add_tone(int hz, std::int64_t start, std::int64_t end);
    // Silence from sample `at`: tones from then on are forgotten, a sounding one fades out.
    void silence(std::int64_t at);

    // Renders the next `count` samples.
    void render(std::int16_t* out, std::size_t count);
    std::int64_t position() const { return position_; }
    // The end of the last tone still known, or the rendering position if none.
    std::int64_t end_of_sound() const;

private:
    struct Tone {
        int hz;
        std::int64_t start;
        std::int64_t end;
    };

    double envelope(const Tone& tone) const;
    void begin_tone(const Tone& tone);

    int rate_;
    double amplitude_;
    std::int64_t ramp_;
    std::deque<Tone> tones_;
    std::int64_t position_ = 0;
    double phase_ = 0;                // 0..1 through one period
    std::int64_t chain_start_ = 0;    // where the current run of back-to-back tones began
    std::int64_t last_end_ = -1;      // end of the tone sounded last
    bool sounding_ = false;
};

}  // namespace kav
