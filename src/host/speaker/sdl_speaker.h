#pragma once
// The speaker on the sound card: tones handed to SDL's audio thread through a locked queue and
// rendered there by a ToneRenderer. The device rests (is closed, its thread gone) once the
// speaker has been silent for a while, and opens again for the next tone. Opening and closing
// take milliseconds (tens of them on some sound servers), so they are done by a thread of their
// own: the game only queues, and never waits for the device.

#include <chrono>
#include <cstdint>
#include <memory>

#include "host/speaker/tone_renderer.h"

namespace kav {

class SdlAudio {
public:
    // Starts opening the default device; without one, prints one warning and stays silent.
    // Times are seconds on the host's clock, which started at `clock_start`. The device rests
    // after `rest_after` seconds of silence (shorter only in benchmarks, to reach the reopening often).
    explicit SdlAudio(std::chrono::steady_clock::time_point clock_start,
                      double rest_after = ToneRenderer::rest_after_silence);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Both queue and return at once, whatever the device is doing.
    void tone(int hz, double start, double end);
    void silence(double at);
    // A key or a click came: a resting device (or one closing for its rest) starts opening at
    // once, so that a tone it brings a moment later (Alt+S: the Alt key goes down first) finds
    // the device open. The device then rests again after the usual silence from `now`. Not
    // under PulseAudio, whose new stream is quicker than a woken one.
    void wake(double now);
    // Called by the host whenever it is about to wait: has the device closed once everything
    // queued has sounded and the speaker has been silent for the rest time since.
    void rest_when_quiet(double now);

    // Closes the device and ends SDL's audio (the destructor does it otherwise). False if the sound
    // library hung and was left running: SDL's audio must then not be ended (SDL_Quit would wait
    // for it again). Waits two seconds at most.
    bool shut_down();

    // For measurements: how many times the device has been opened.
    std::uint64_t device_opens() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;  // shared with the thread that opens and closes the device
};

}  // namespace kav
