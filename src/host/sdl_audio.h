#pragma once
// The speaker on the sound card: tones handed to SDL's audio thread through a locked queue and
// rendered there by a ToneRenderer.

#include <memory>

namespace kav {

class SdlAudio {
public:
    // Opens the default device, or prints one warning and stays silent without one.
    // `clock_now` is the host's clock at the moment of opening.
    explicit SdlAudio(double clock_now);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool playing() const;
    // Times on the host's clock.
    void tone(int hz, double start, double end);
    void silence(double at);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kav
