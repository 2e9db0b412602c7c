#pragma once
// The speaker on the sound card: tones handed to SDL's audio thread through a locked queue and
// rendered there by a ToneRenderer.

#include <chrono>
#include <memory>

namespace kav {

class SdlAudio {
public:
    // Opens the default device, or prints one warning and stays silent without one. Times are
    // seconds on the host's clock, which started at `clock_start`.
    explicit SdlAudio(std::chrono::steady_clock::time_point clock_start);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool playing() const;
    void tone(int hz, double start, double end);
    void silence(double at);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kav
