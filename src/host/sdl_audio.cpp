#include "host/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <iostream>
#include <mutex>
#include <optional>

#include "host/tone_renderer.h"

namespace kav {

namespace {

// 512 frames at 48 kHz are 10.7 ms: short enough that a tone starts with the key press that
// caused it, long enough that the callback is not starved on a busy desktop.
constexpr int wanted_rate = 48000;
constexpr Uint16 buffer_frames = 512;

// A tone for host time t sounds at sample t * rate + offset. The offset keeps host "now" a
// little ahead of what the audio thread has rendered, so that a tone the game starts now is
// still in the future for the renderer and tones that follow each other join exactly. It is
// fixed, and moved only when the device's clock has drifted out of the window below (or at the
// first callback, when the device's start-up fill becomes known); the offset then returns to
// the target.
constexpr double lead_min = 0.012;   // one buffer and a little
constexpr double lead_max = 0.060;
constexpr double lead_target = 0.025;

// The sound libraries under SDL (ALSA above all) print their own lines on stderr when there is
// no device; the player gets one warning of ours instead, so they are muted while the device opens.
class MutedStderr {
public:
    MutedStderr() : saved_(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~MutedStderr() {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    MutedStderr(const MutedStderr&) = delete;
    MutedStderr& operator=(const MutedStderr&) = delete;

private:
    int saved_;
};

}  // namespace

struct SdlAudio::Impl {
    std::chrono::steady_clock::time_point clock_start;
    SDL_AudioDeviceID device = 0;
    std::mutex mutex;
    std::optional<ToneRenderer> renderer;
    std::int64_t offset = 0;  // samples; guarded by mutex
    bool anchored = false;

    double now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - clock_start).count();
    }

    std::int64_t position(double host_time) const {
        return std::llround(host_time * renderer->sample_rate()) + offset;
    }

    // Called with the lock held, before rendering `count` samples: host "now" must map beyond them.
    void keep_lead(std::size_t count) {
        const double rate = renderer->sample_rate();
        const std::int64_t rendered_to = renderer->position() + static_cast<std::int64_t>(count);
        const double lead = static_cast<double>(position(now()) - rendered_to) / rate;
        // Moving the offset while tones are queued would open a gap between them, so a drift is
        // corrected in a pause, unless tones would otherwise start late or long after their time.
        const bool idle = renderer->end_of_sound() <= renderer->position();
        const bool drifted = lead < lead_min || lead > lead_max;
        const bool lost = lead < 0 || lead > 4 * lead_max;
        if (!anchored || (drifted && idle) || lost) {
            offset += std::llround((lead_target - lead) * rate);
            anchored = true;
        }
    }

    static void callback(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<Impl*>(user);
        const auto count = static_cast<std::size_t>(bytes) / 2;
        std::lock_guard lock(self->mutex);
        self->keep_lead(count);
        self->renderer->render(reinterpret_cast<std::int16_t*>(stream), count);
    }
};

SdlAudio::SdlAudio(std::chrono::steady_clock::time_point clock_start) : impl_(std::make_unique<Impl>()) {
    impl_->clock_start = clock_start;
    std::optional<MutedStderr> muted(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        muted.reset();
        std::cerr << "kavorimentas: no sound (" << SDL_GetError() << "); playing silently" << std::endl;
        return;
    }
    SDL_AudioSpec want{};
    want.freq = wanted_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = buffer_frames;
    want.callback = &Impl::callback;
    want.userdata = impl_.get();
    SDL_AudioSpec have{};
    impl_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    muted.reset();
    if (impl_->device == 0) {
        std::cerr << "kavorimentas: no sound device (" << SDL_GetError() << "); playing silently" << std::endl;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    impl_->renderer.emplace(have.freq);
    impl_->offset = std::llround((lead_target - impl_->now()) * have.freq);
    SDL_PauseAudioDevice(impl_->device, 0);
}

SdlAudio::~SdlAudio() {
    if (impl_->device != 0) {
        SDL_CloseAudioDevice(impl_->device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudio::playing() const { return impl_->device != 0; }

void SdlAudio::tone(int hz, double start, double end) {
    if (impl_->device == 0) return;
    std::lock_guard lock(impl_->mutex);
    impl_->renderer->add_tone(hz, impl_->position(start), impl_->position(end));
}

void SdlAudio::silence(double at) {
    if (impl_->device == 0) return;
    std::lock_guard lock(impl_->mutex);
    impl_->renderer->silence(impl_->position(at));
}

}  // namespace kav
