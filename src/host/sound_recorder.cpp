#include "host/sound_recorder.h"

#include <algorithm>
#include <cmath>

namespace kav {

namespace {

constexpr std::size_t chunk_samples = 4096;

// How far behind the clock the rendering stays: a tone's fade out depends on whether another
// tone follows it directly (or within a ramp), which a tone added later can still change.
std::int64_t safety_margin() {
    return 2 * std::max<std::int64_t>(1, std::llround(ToneRenderer::ramp_seconds * SoundRecorder::sample_rate)) + 2;
}

}  // namespace

SoundRecorder::SoundRecorder(const std::filesystem::path& file, std::uint64_t data_limit)
    : renderer_(sample_rate), writer_(file, sample_rate, data_limit), chunk_(chunk_samples) {}

void SoundRecorder::tone(int hz, double start, double end) {
    if (end > start) open_.push_back({hz, start, end});
}

void SoundRecorder::silence(double at) {
    std::erase_if(open_, [at](const Tone& t) { return t.start >= at; });
    for (Tone& t : open_) t.end = std::min(t.end, at);
}

void SoundRecorder::hand_over(const Tone& tone) {
    renderer_.add_tone(tone.hz, renderer_.position_of(tone.start), renderer_.position_of(tone.end));
    sound_end_ = std::max(sound_end_, tone.end);
}

void SoundRecorder::render_to(std::int64_t position) {
    while (renderer_.position() < position && writer_.is_open()) {
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(position - renderer_.position(), chunk_samples));
        renderer_.render(chunk_.data(), count);
        writer_.write(std::span<const std::int16_t>(chunk_.data(), count));
    }
}

void SoundRecorder::advance(double now) {
    if (finished_) return;
    // A tone that has ended can no longer be cut.
    while (!open_.empty() && open_.front().end <= now) {
        hand_over(open_.front());
        open_.pop_front();
    }
    const double settled = open_.empty() ? now : std::min(now, open_.front().start);
    render_to(renderer_.position_of(settled) - safety_margin());
}

void SoundRecorder::finish(double now) {
    if (finished_) return;
    finished_ = true;
    for (const Tone& t : open_) hand_over(t);
    open_.clear();
    render_to(renderer_.position_of(std::max(now, sound_end_)));
    writer_.finish();
}

}  // namespace kav
