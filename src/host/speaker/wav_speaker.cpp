#include "host/speaker/wav_speaker.h"

#include <algorithm>
#include <cmath>

namespace kav {

namespace {

constexpr std::size_t chunk_samples = 4096;

// How far behind the clock the rendering stays: a tone's fade out depends on whether another
// tone follows it directly (or within a ramp), which a tone added later can still change, and a
// silence now fades a sounding tone over one ramp before now.
std::int64_t safety_margin() {
    return 2 * std::max<std::int64_t>(1, std::llround(ToneRenderer::ramp_seconds * WavRecorder::sample_rate)) + 2;
}

}  // namespace

WavRecorder::WavRecorder(const std::filesystem::path& file, std::uint64_t data_limit, int fd)
    : renderer_(sample_rate), writer_(file, sample_rate, data_limit, fd), chunk_(chunk_samples) {}

void WavRecorder::tone(int hz, double start, double end) {
    if (!(end > start)) return;
    open_.push_back({hz, start, end});
    sound_end_ = std::max(sound_end_, end);
}

void WavRecorder::silence(double at) {
    std::erase_if(open_, [at](const Tone& t) { return t.start >= at; });
    for (Tone& t : open_) t.end = std::min(t.end, at);
    // Tones already handed over began well before `at`: only their ends are cut.
    renderer_.silence(renderer_.position_of(at));
    // An end beyond `at` is gone; one before it makes no difference, the run lasts past `at`.
    sound_end_ = std::min(sound_end_, at);
}

void WavRecorder::hand_over(const Tone& tone) {
    renderer_.add_tone(tone.hz, renderer_.position_of(tone.start), renderer_.position_of(tone.end));
}

void WavRecorder::render_to(std::int64_t position) {
    while (renderer_.position() < position && writer_.is_open()) {
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(position - renderer_.position(), chunk_samples));
        renderer_.render(chunk_.data(), count);
        writer_.write(std::span<const std::int16_t>(chunk_.data(), count));
    }
}

void WavRecorder::advance(double now) {
    if (finished_) return;
    // A tone that began well before now is handed to the renderer, which can still cut its end;
    // one that begins later stays here, where a silence may still drop it whole.
    const std::int64_t settled = renderer_.position_of(now) - safety_margin();
    while (!open_.empty() && renderer_.position_of(open_.front().start) < settled) {
        hand_over(open_.front());
        open_.pop_front();
    }
    const std::int64_t next_start =
        open_.empty() ? settled : renderer_.position_of(open_.front().start) - safety_margin();
    render_to(std::min(settled, next_start));
}

void WavRecorder::finish(double now) {
    if (finished_) return;
    finished_ = true;
    for (const Tone& t : open_) hand_over(t);
    open_.clear();
    render_to(renderer_.position_of(std::max(now, sound_end_)));
    writer_.finish();
}

}  // namespace kav
