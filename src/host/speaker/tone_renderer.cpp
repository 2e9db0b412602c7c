#include "host/speaker/tone_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kav {

ToneRenderer::ToneRenderer(int sample_rate, double volume)
    : rate_(sample_rate),
      amplitude_(volume * 32767.0),
      ramp_(std::max<std::int64_t>(1, std::llround(ramp_seconds * sample_rate))) {}

std::int64_t ToneRenderer::position_of(double seconds) const {
    return std::llround(seconds * rate_);
}

void ToneRenderer::add_tone(int hz, std::int64_t start, std::int64_t end) {
    start = std::max(start, position_);
    if (hz <= 0 || end <= start) return;
    // A tone that starts inside a later-scheduled one's span replaces what follows it.
    while (!tones_.empty() && tones_.back().start >= start) tones_.pop_back();
    if (!tones_.empty() && tones_.back().end > start) tones_.back().end = start;
    // A tone that follows the one before it after a gap shorter than a ramp (the program woke a
    // moment late to start it) joins it: a fade out and in would be a crackle, not a pause.
    if (!tones_.empty() && start > tones_.back().end && start - tones_.back().end < ramp_) {
        tones_.back().end = start;
    }
    tones_.push_back({hz, start, end});
}

void ToneRenderer::silence(std::int64_t at) {
    at = std::max(at, position_);
    // What has been rendered cannot be taken back: a tone already sounding fades out over one
    // ramp instead of stopping mid-wave.
    const bool fading = sounding_ && !tones_.empty() && tones_.front().start < position_;
    while (!tones_.empty() && tones_.back().start >= at) tones_.pop_back();
    for (std::size_t i = 0; i < tones_.size(); ++i) {
        const std::int64_t limit = (i == 0 && fading) ? std::max(at, position_ + ramp_) : at;
        tones_[i].end = std::min(tones_[i].end, limit);
    }
}

std::int64_t ToneRenderer::end_of_sound() const {
    return tones_.empty() ? position_ : std::max(position_, tones_.back().end);
}

void ToneRenderer::begin_tone(const Tone& tone) {
    const bool back_to_back = sounding_ && tone.start == last_end_;
    if (!back_to_back) {
        phase_ = 0;
        chain_start_ = tone.start;
    }
    sounding_ = true;
}

double ToneRenderer::envelope(const Tone& tone) const {
    auto ramp = [this](std::int64_t distance) {
        if (distance >= ramp_) return 1.0;
        const double x = (static_cast<double>(distance) + 0.5) / static_cast<double>(ramp_);
        return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
    };
    double level = ramp(position_ - chain_start_);
    const bool followed = tones_.size() > 1 && tones_[1].start == tone.end;
    if (!followed) level = std::min(level, ramp(tone.end - 1 - position_));
    return level;
}

void ToneRenderer::render(std::int16_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, ++position_) {
        while (!tones_.empty() && tones_.front().end <= position_) {
            last_end_ = tones_.front().end;
            tones_.pop_front();
        }
        if (tones_.empty() || tones_.front().start > position_) {
            sounding_ = false;
            out[i] = 0;
            continue;
        }
        const Tone& tone = tones_.front();
        if (position_ == tone.start || !sounding_) begin_tone(tone);
        const double square = phase_ < 0.5 ? 1.0 : -1.0;
        out[i] = static_cast<std::int16_t>(std::lround(amplitude_ * envelope(tone) * square));
        phase_ += static_cast<double>(tone.hz) / rate_;
        phase_ -= std::floor(phase_);
        last_end_ = tone.end;
    }
}

}  // namespace kav
