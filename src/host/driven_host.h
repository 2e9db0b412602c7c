#pragma once
// A host whose clock and shots are driven from outside: the replay of a recording brings its
// own clock readings and decides when a shot is due, and hands everything else (screen, sound,
// trace, console) to such a host, which writes the outputs. The headless host is one.

#include <string>

#include "platform/host.h"

namespace kav {

class DrivenHost {
public:
    // The services that write the outputs.
    virtual HostServices services() = 0;
    // Moves the virtual clock on to `time` (never back).
    virtual void advance_clock(double time) = 0;
    // Writes the screen to the shots folder as NAME.png now.
    virtual void take_shot(const std::string& name) = 0;

protected:
    ~DrivenHost() = default;
};

}  // namespace kav
