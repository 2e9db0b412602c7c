// The tone renderer as a small wasm module of its own, for the AudioWorklet of
// bench/audio_paths.sh: times in seconds from the first sample rendered, samples as floats.
#include <cstdint>
#include <vector>

#include "host/speaker/tone_renderer.h"

namespace {
kav::ToneRenderer* renderer = nullptr;
std::vector<std::int16_t> samples;
std::vector<float> levels;
}  // namespace

extern "C" {
__attribute__((export_name("start"))) void start(int sample_rate) { renderer = new kav::ToneRenderer(sample_rate); }
__attribute__((export_name("tone"))) void tone(int hz, double start, double end) {
    renderer->add_tone(hz, renderer->position_of(start), renderer->position_of(end));
}
__attribute__((export_name("silence"))) void silence(double at) { renderer->silence(renderer->position_of(at)); }
__attribute__((export_name("position"))) double position() { return static_cast<double>(renderer->position()); }
// Renders the next `count` samples and gives where their levels (-1..1) lie in memory.
__attribute__((export_name("render"))) float* render(int count) {
    samples.resize(static_cast<std::size_t>(count));
    levels.resize(static_cast<std::size_t>(count));
    renderer->render(samples.data(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) levels[i] = static_cast<float>(samples[i]) / 32768.0F;
    return levels.data();
}
}
