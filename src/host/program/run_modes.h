#pragma once
// The native program's ways of running the game: in a window (and recording it), headless
// from a script, and headless replaying a recording. Each gives the program's exit status:
// the game's, 1 for a failure (told once, on stderr, after the outputs are finished), 2 for
// outputs that would destroy an input or each other.

#include <string>

#include "host/program/command_line.h"

namespace kav {

// What the program was built with.
struct BuildSettings {
    std::string data_dir;     // the data folder of the installed game, empty for none
    std::string web_address;  // the maker's, for the closing notice and the information page
};

int run(const CommandLine& line, const BuildSettings& build);

}  // namespace kav
