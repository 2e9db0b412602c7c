#include "host/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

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
// Host time t is heard at sample (t - opened + latency) * rate. The latency covers the two
// buffers the device may be ahead of the clock, so that a tone scheduled "now" is still in the
// future for the renderer and back-to-back tones join without a gap.
constexpr double schedule_latency = 0.030;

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
    SDL_AudioDeviceID device = 0;
    double opened_at = 0;
    std::mutex mutex;
    std::optional<ToneRenderer> renderer;

    static void callback(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<Impl*>(user);
        std::lock_guard lock(self->mutex);
        self->renderer->render(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2);
    }

    std::int64_t position(double host_time) const {
        return renderer->position_of(host_time - opened_at + schedule_latency);
    }
};

SdlAudio::SdlAudio(double clock_now) : impl_(std::make_unique<Impl>()) {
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
    impl_->opened_at = clock_now;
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
