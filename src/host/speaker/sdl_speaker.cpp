#include "host/speaker/sdl_speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "host/speaker/tone_renderer.h"
#include "host/speaker/abandonable_thread.h"
#include "platform/errors.h"

namespace kav {

namespace {

// 256 frames at 48 kHz are 5.3 ms: a tone the game starts after silence sounds in the buffer
// the next callback renders. A power of two, as PipeWire's graph runs in such quanta
// (a buffer of 240 frames left it short by half a quantum every few cycles: 2.7 ms gaps). SDL's
// disk driver (the benchmarks') paces itself in whole milliseconds, so it is given 240 frames,
// 5 ms, to keep a sound card's pace. A driver that cannot go so low gives its own minimum.
constexpr int wanted_rate = 48000;
constexpr Uint16 buffer_frames = 256;
constexpr Uint16 disk_buffer_frames = 240;

Uint16 buffer_frames_for(const char* driver) {
    return driver != nullptr && std::string_view(driver) == "disk" ? disk_buffer_frames : buffer_frames;
}

// A tone for host time t sounds at sample t * rate + offset. The offset is set whenever a tone
// comes to a device that has nothing to sound: the game's "now" then maps to the start of the
// buffer about to be rendered, so the first tone after silence sounds in the very next buffer,
// as soon as a bare program's would. The speaker hands every following tone over a whole tone
// before its turn, so those are in the renderer's future however the callbacks fall. While sound
// goes on the offset stays put, so that no gap opens inside a melody; only a device whose clock
// is lost altogether (a stall, a suspended machine) gets a new one at once.
constexpr double lead_lost = 0.25;
// A stream just opened is fragile under both sound servers. SDL's PipeWire driver now and then
// drops the first buffer it renders (3 signals in 300 after rests lost their first 5.3 ms, and
// began with a click); the stream SDL's PulseAudio driver opens holds a single buffer and ran
// dry inside the first signal now and then (16-24 in 1,000 had a gap of up to 7 ms). So there
// the first tone after the device opens begins one buffer later: what may be lost is silence,
// and the stream has a buffer in hand. Under PipeWire only the first buffer is at risk, so a
// device woken by a key ahead of its tone, which has rendered that buffer already, places the
// tone at once; a PulseAudio stream stays fragile until its first tone. The disk driver loses
// nothing and starts at once.
Uint16 opening_frames_for(const char* driver) {
    const std::string_view name = driver != nullptr ? driver : "";
    return name == "pipewire" || name == "pulseaudio" ? buffer_frames : 0;
}

bool fragile_until_first_tone(const char* driver) {
    return driver != nullptr && std::string_view(driver) == "pulseaudio";
}

// How long the program waits at exit for the keeper to close the device. Closing takes
// milliseconds; a sound library hanging inside it (PipeWire's once spun a thread there for good)
// is left to itself, so that the program still ends and gives the keyboard's lock states back.
constexpr std::chrono::milliseconds close_limit{2000};

// The sound libraries under SDL (ALSA above all) print their own lines on stderr when there is
// no device; the player gets one warning of ours instead, so they are muted while the device
// opens. Only the opening thread writes to stderr then.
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
    enum class Device { closed, opening, open, closing };

    std::chrono::steady_clock::time_point clock_start;
    double rest_after = ToneRenderer::rest_after_silence;
    SDL_AudioSpec want{};
    double sound_end = 0;  // the game's thread only: host time at which everything handed over has sounded

    // Guarded by mutex: the game's thread queues, the keeper opens and closes, SDL's audio
    // thread renders.
    std::mutex mutex;
    std::condition_variable keeper_wake;
    Device state = Device::closed;
    bool usable = false;       // a device can be had
    bool open_wanted = false;  // opened once at start, so that the first tone finds it awake
    bool close_wanted = false;
    bool quitting = false;
    std::optional<ToneRenderer> renderer;
    std::vector<Command> commands;
    std::int64_t offset = 0;   // samples
    bool anchored = false;
    bool just_opened = false;  // the device has rendered nothing, or placed no tone, since it opened
    std::int64_t opening_frames = 0;
    bool until_first_tone = false;  // just_opened lasts until the first tone, not the first buffer
    std::uint64_t opens = 0;

    SDL_AudioDeviceID device = 0;  // the keeper's
    std::optional<AbandonableThread> keeper;
    bool shut_down = false;  // the destructor's thread only
    bool closed = true;      // the device and SDL's audio are gone, or were never there

    double now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - clock_start).count();
    }

    std::int64_t position(double host_time) const {
        return std::llround(host_time * renderer->sample_rate()) + offset;
    }

    bool sounding() const {
        return !commands.empty() || (renderer && renderer->end_of_sound() > renderer->position());
    }

    // On the keeper thread, without the lock: opens the device and starts it; false (with one
    // warning) without one.
    bool open_device() {
        SDL_AudioSpec have{};
        bool first = false;
        {
            std::lock_guard lock(mutex);
            first = !renderer;
        }
        const int changes = first ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE : 0;
        SDL_AudioDeviceID opened = 0;
        {
            const MutedStderr muted;
            opened = SDL_OpenAudioDevice(nullptr, 0, &want, &have, changes);
        }
        if (opened == 0) {
            std::cerr << program_message(std::string("no sound device (") + SDL_GetError() + "); playing silently")
                      << std::endl;
            return false;
        }
        {
            // Opened paused: the callback cannot run before the renderer is there.
            std::lock_guard lock(mutex);
            if (!renderer) {
                renderer.emplace(have.freq);
                want.freq = have.freq;  // a device opened again renders at the same rate
            }
            anchored = false;
            just_opened = true;
            ++opens;
        }
        device = opened;
        SDL_PauseAudioDevice(device, 0);
        return true;
    }

    // The keeper: opens the device when tones wait for it, closes it when asked to rest and when
    // the program ends. SDL_CloseAudioDevice waits for the audio thread, which takes the lock: it
    // is called without it.
    void keep_device() {
        std::unique_lock lock(mutex);
        for (;;) {
            keeper_wake.wait(lock, [this] {
                return quitting || (state == Device::closed && usable && (open_wanted || !commands.empty())) ||
                       (state == Device::open && close_wanted);
            });
            if (quitting) {
                lock.unlock();
                if (device != 0) SDL_CloseAudioDevice(device);
                device = 0;
                return;
            }
            if (state == Device::closed) {
                state = Device::opening;
                open_wanted = false;
                lock.unlock();
                const bool opened = open_device();
                lock.lock();
                state = opened ? Device::open : Device::closed;
                if (!opened) {
                    usable = false;
                    commands.clear();
                }
                continue;
            }
            close_wanted = false;
            // A tone queued since the rest was asked for keeps the device awake.
            if (sounding()) continue;
            state = Device::closing;
            lock.unlock();
            SDL_CloseAudioDevice(device);
            device = 0;
            lock.lock();
            state = Device::closed;
        }
    }

    // Called with the lock held, before rendering the next buffer.
    void place_tones() {
        const double rate = renderer->sample_rate();
        const bool tone_waits = std::any_of(commands.begin(), commands.end(), [](const Command& c) { return c.hz > 0; });
        const std::int64_t first_sample = renderer->position() + (just_opened && tone_waits ? opening_frames : 0);
        const double host_now = now();
        const double lead = static_cast<double>(position(host_now) - first_sample) / rate;
        const bool idle = renderer->end_of_sound() <= renderer->position();
        if (!anchored || (idle && tone_waits) || std::abs(lead) > lead_lost) {
            offset = first_sample - std::llround(host_now * rate);
            anchored = true;
        }
        // A tone handed over too late for its place (it waited for the device to open, or the
        // game came back late) starts late rather than lose its beginning, and those after it
        // keep their places behind it.
        for (const Command& command : commands) {
            if (command.hz > 0) offset = std::max<std::int64_t>(offset, first_sample - std::llround(command.start * rate));
        }
        if (tone_waits || !until_first_tone) just_opened = false;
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
        self->place_tones();
        self->take_over_commands();
        self->renderer->render(reinterpret_cast<std::int16_t*>(stream), count);
    }
};

SdlAudio::SdlAudio(std::chrono::steady_clock::time_point clock_start, double rest_after)
    : impl_(std::make_shared<Impl>()) {
    impl_->clock_start = clock_start;
    impl_->rest_after = rest_after;
    bool initialised = false;
    {
        const MutedStderr muted;
        initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    if (!initialised) {
        std::cerr << program_message(std::string("no sound (") + SDL_GetError() + "); playing silently") << std::endl;
        return;
    }
    SDL_AudioSpec& want = impl_->want;
    want.freq = wanted_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = buffer_frames_for(SDL_GetCurrentAudioDriver());
    impl_->opening_frames = opening_frames_for(SDL_GetCurrentAudioDriver());
    impl_->until_first_tone = fragile_until_first_tone(SDL_GetCurrentAudioDriver());
    want.callback = &Impl::callback;
    want.userdata = impl_.get();
    impl_->usable = true;
    impl_->open_wanted = true;
    // The keeper shares the device's state: should it hang in the sound library and be left to
    // itself at exit, what it (and SDL's audio thread) uses stays alive.
    impl_->keeper.emplace([impl = impl_] { impl->keep_device(); });
}

SdlAudio::~SdlAudio() { shut_down(); }

bool SdlAudio::shut_down() {
    if (!impl_->keeper || impl_->shut_down) return impl_->closed;
    impl_->shut_down = true;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->quitting = true;
    }
    impl_->keeper_wake.notify_one();
    impl_->closed = impl_->keeper->finish(close_limit);
    if (impl_->closed) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        // SDL would wait for the stuck device again: its audio is left as it is, and the end of
        // the process takes it down.
        std::cerr << program_message("the sound device did not close; leaving it") << std::endl;
    }
    return impl_->closed;
}

void SdlAudio::tone(int hz, double start, double end) {
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->usable) return;
        impl_->commands.push_back({hz, start, end});
    }
    impl_->keeper_wake.notify_one();
    impl_->sound_end = std::max(impl_->sound_end, end);
}

void SdlAudio::silence(double at) {
    {
        std::lock_guard lock(impl_->mutex);
        // A resting device has nothing to silence.
        if (impl_->state == Impl::Device::closed && impl_->commands.empty()) return;
        impl_->commands.push_back({0, at, at});
    }
    impl_->sound_end = std::min(impl_->sound_end, at);
}

std::uint64_t SdlAudio::device_opens() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->opens;
}

void SdlAudio::wake(double now) {
    {
        std::lock_guard lock(impl_->mutex);
        // A PulseAudio stream opens in a millisecond, and one just made sounds its first tone
        // sooner than one that has run for a while (its queue is empty), even with the buffer in
        // hand: waking it ahead would only make the tone later.
        if (impl_->until_first_tone) return;
        // A device closing for its rest opens again once closed.
        const bool resting = impl_->state == Impl::Device::closed || impl_->state == Impl::Device::closing;
        if (!impl_->usable || !resting) return;
        impl_->open_wanted = true;
    }
    impl_->keeper_wake.notify_one();
    impl_->sound_end = std::max(impl_->sound_end, now);
}

void SdlAudio::rest_when_quiet(double now) {
    if (now < impl_->sound_end + impl_->rest_after) return;
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->state != Impl::Device::open || impl_->close_wanted || impl_->sounding()) return;
        // Silence is all the device has played for a while: closing it now cannot click.
        impl_->close_wanted = true;
    }
    impl_->keeper_wake.notify_one();
}

}  // namespace kav
