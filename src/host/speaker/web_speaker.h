#pragma once
// The page's speaker: square waves in Web Audio (browser_audio.js), scheduled on the page's clock.

#include "platform/host.h"

namespace kav {

class WebSpeaker final : public HostSpeaker {
public:
    void tone(int hz, double start, double end) override;
    void silence(double at) override;
};

}  // namespace kav
