#pragma once
// The program's start-up, the same in the native program and in the page: one run of the game
// on a host's services, from the emulated PC's start to the program's end.

#include <functional>
#include <string>

#include "platform/host.h"
#include "platform/pc.h"

namespace kav {

struct RunEnd {
    int status = 0;
    std::string failure;  // the message of the failure that ended the run, empty for none
};

// Makes the PC with `options` (fonts and picture folders; a failure there ends the run too) and
// runs the game with the maker's `web_address`. `at_end` runs when the program has ended, while
// its screen still exists. A failure is traced as "exit 1" (a trace that fails only then is
// left alone: the failure is the one message) and given back for the caller to report.
RunEnd run_game(HostServices host, const std::function<PcOptions()>& options, const std::string& web_address,
                const std::function<void()>& at_end = {});

}  // namespace kav
