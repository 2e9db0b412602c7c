#pragma once
// The speaker of a run that keeps no sound: every tone is let go.

#include "platform/host.h"

namespace kav {

class SilentSpeaker final : public HostSpeaker {
public:
    void tone(int, double, double) override {}
    void silence(double) override {}
};

}  // namespace kav
