#include "host/window/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <mutex>
#include <optional>
#include <vector>

#include "host/tone_renderer.h"

namespace kav {

namespace {

// 512 frames at 48 kHz are 10.7 ms: short enough that a tone starts with the key press that
// caused it, long enough that the callback is not starved on a busy desktop.
constexpr int wanted_rate = 48000;
constexpr Uint16 buffer_frames = 512;

// A tone for host time t sounds at sample t * rate + offset. The offset keeps host "now" a
// little ahead of what the audio thread has rendered, so that a tone the game starts now, or one
// that follows the sound before it and was handed over a moment after that ended, is still in
// the future for the renderer. The lead is what a tone waits beyond the buffer the device plays
// anyway, so it is as short as a loaded machine allows (see bench/tone_joins.sh). The offset is
// set at the first callback after the device opens and moved only when the device's clock has
// drifted out of the window below, in a pause between sounds (or when it is lost altogether).
constexpr double lead_target = 0.008;
constexpr double lead_min = lead_target / 2;
constexpr double lead_max = lead_target + 2.0 * buffer_frames / wanted_rate;
constexpr double lead_lost = 0.25;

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

// What the game asked for, in host time, until the audio thread takes it over.
struct Command {
    int hz = 0;  // 0: silence from `start`
    double start = 0;
    double end = 0;
};

struct SdlAudio::Impl {
    std::chrono::steady_clock::time_point clock_start;
    SDL_AudioSpec want{};
    bool usable = false;             // a device could be opened at start
    SDL_AudioDeviceID device = 0;    // 0 while resting
    double sound_end = 0;            // host time at which everything handed over has sounded

    std::mutex mutex;
    std::optional<ToneRenderer> renderer;
    std::vector<Command> commands;   // guarded by mutex, as the three below
    std::int64_t offset = 0;         // samples
    bool anchored = false;

    double now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - clock_start).count();
    }

    std::int64_t position(double host_time) const {
        return std::llround(host_time * renderer->sample_rate()) + offset;
    }

    // Opens the device, paused; false (with one warning) without one.
    bool open() {
        SDL_AudioSpec have{};
        const int changes = renderer ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE;
        {
            const MutedStderr muted;
            device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, changes);
        }
        if (device == 0) {
            std::cerr << "kavorimentas: no sound device (" << SDL_GetError() << "); playing silently" << std::endl;
            return false;
        }
        if (!renderer) {
            renderer.emplace(have.freq);
            want.freq = have.freq;  // a device opened again renders at the same rate
        }
        anchored = false;
        return true;
    }

    // Called with the lock held, before rendering `count` samples: host "now" must map beyond
    // them, and every tone still to be taken over beyond what is rendered already.
    void keep_lead(std::size_t count) {
        const double rate = renderer->sample_rate();
        const std::int64_t rendered_to = renderer->position() + static_cast<std::int64_t>(count);
        const double lead = static_cast<double>(position(now()) - rendered_to) / rate;
        // Moving the offset while tones are scheduled would open a gap between them, so a drift
        // is corrected in a pause, unless tones would otherwise start late or long after their time.
        const bool idle = renderer->end_of_sound() <= renderer->position();
        const bool drifted = lead < lead_min || lead > lead_max;
        const bool lost = lead < 0 || lead > lead_lost;
        if (anchored && !(drifted && idle) && !lost) return;
        offset += std::llround((lead_target - lead) * rate);
        // A tone that waited for the device to open starts late rather than lose its beginning.
        for (const Command& command : commands) {
            if (command.hz > 0) offset = std::max<std::int64_t>(offset, renderer->position() - std::llround(command.start * rate));
        }
        anchored = true;
    }

    void take_over_commands() {
        for (const Command& command : commands) {
            if (command.hz > 0) {
                renderer->add_tone(command.hz, position(command.start), position(command.end));
            } else {
                renderer->silence(position(command.start));
            }
        }
        commands.clear();
    }

    static void callback(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<Impl*>(user);
        const auto count = static_cast<std::size_t>(bytes) / 2;
        std::lock_guard lock(self->mutex);
        self->keep_lead(count);
        self->take_over_commands();
        self->renderer->render(reinterpret_cast<std::int16_t*>(stream), count);
    }
};

SdlAudio::SdlAudio(std::chrono::steady_clock::time_point clock_start) : impl_(std::make_unique<Impl>()) {
    impl_->clock_start = clock_start;
    bool initialised = false;
    {
        const MutedStderr muted;
        initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    if (!initialised) {
        std::cerr << "kavorimentas: no sound (" << SDL_GetError() << "); playing silently" << std::endl;
        return;
    }
    SDL_AudioSpec& want = impl_->want;
    want.freq = wanted_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = buffer_frames;
    want.callback = &Impl::callback;
    want.userdata = impl_.get();
    if (!impl_->open()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    impl_->usable = true;
    SDL_PauseAudioDevice(impl_->device, 0);
}

SdlAudio::~SdlAudio() {
    if (impl_->device != 0) SDL_CloseAudioDevice(impl_->device);
    if (impl_->usable) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::tone(int hz, double start, double end) {
    if (!impl_->usable) return;
    const bool opening = impl_->device == 0;
    // The device opens paused, so the tone is queued before its thread can render anything.
    if (opening && !impl_->open()) {
        impl_->usable = false;
        return;
    }
    {
        std::lock_guard lock(impl_->mutex);
        impl_->commands.push_back({hz, start, end});
    }
    impl_->sound_end = std::max(impl_->sound_end, end);
    if (opening) SDL_PauseAudioDevice(impl_->device, 0);
}

void SdlAudio::silence(double at) {
    if (impl_->device == 0) return;
    std::lock_guard lock(impl_->mutex);
    impl_->commands.push_back({0, at, at});
    impl_->sound_end = std::min(impl_->sound_end, at);
}

void SdlAudio::rest_when_quiet(double now) {
    if (impl_->device == 0 || now < impl_->sound_end + quiet_before_rest) return;
    {
        std::lock_guard lock(impl_->mutex);
        const bool sounding = !impl_->commands.empty() ||
                              impl_->renderer->end_of_sound() > impl_->renderer->position();
        if (sounding) return;
    }
    // Silence is all the device has played for a while: closing it now cannot click.
    SDL_CloseAudioDevice(impl_->device);
    impl_->device = 0;
}

}  // namespace kav
