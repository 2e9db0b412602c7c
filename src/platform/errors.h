#pragma once
// The two ways a run can end early: the program's own end, and a failure with one clear message.

#include <stdexcept>
#include <string>
#include <string_view>

namespace kav {

// Thrown by Pc::end_program and caught by main, so that every object on the way out
// (window, audio device, lock states) is released by its destructor.
struct ProgramEnd {
    int status = 0;
};

// A failure the player must be told about: main prints what() on stderr and exits with status 1.
class FatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The program's own messages (not the game's) all start with its name, so that a message on a
// terminal or in a log says where it comes from.
inline std::string program_message(std::string_view text) {
    return "kavorimentas: " + std::string(text);
}

}  // namespace kav
