// Kavorimentas: noughts and crosses against the computer, in a window or headless. The
// command line picks what to do; the run modes (run_modes.h) do it.

#include <iostream>
#include <string_view>
#include <vector>

#include "version.h"
#include "host/headless/script.h"
#include "host/log/console.h"
#include "host/program/command_line.h"
#include "host/program/run_modes.h"
#include "platform/errors.h"

namespace kav {
namespace {

// What goes to stdout (the closing notice, the help) is part of the result: losing it is a
// failure, told here unless the run has told its own already.
int with_output_checked(int status) {
    std::cout.flush();
    if (!std::cout) {
        if (status == 0) std::cerr << program_message("cannot write the standard output") << std::endl;
        return status == 2 ? 2 : 1;
    }
    return status;
}

}  // namespace
}  // namespace kav

int main(int argc, char** argv) {
    using namespace kav;
    prepare_console();
    CommandLine line;
    try {
        line = parse_command_line(std::vector<std::string_view>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << program_message(error.what()) << '\n' << usage_text();
        return 2;
    }
    switch (line.action) {
        case CommandLine::Action::help:
            std::cout << "Kavorimentas " << program_version << ": noughts and crosses against the computer.\n\n"
                      << usage_text()
                      << "\nWithout --headless the game opens a window. A headless run reads its key presses,\n"
                         "clicks, waits and screen shots from FILE (- for standard input); see man 6 kavorimentas.\n"
                         "A wait in a script may last at most "
                      << static_cast<long long>(longest_wait) << " seconds (7 days) of virtual time.\n"
                      << "--record FILE writes down a session in the window, which --headless --replay FILE\n"
                         "plays back exactly. F12 in the window saves a screen shot.\n";
            return with_output_checked(0);
        case CommandLine::Action::version:
            std::cout << "kavorimentas " << program_version << "\n";
            return with_output_checked(0);
        case CommandLine::Action::play:
            break;
    }
    return with_output_checked(run(line, {KAVORIMENTAS_DATA_DIR, KAVORIMENTAS_WEB_ADDRESS}));
}
