#pragma once
// Text from outside the program (an input's lines, a name from the command line, a recording or
// the desktop's settings) as it can be shown in a message on a terminal: the one way such text
// reaches a message.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace kav {

// How much of a line of an input a message shows, and of a file's name: in bytes of the
// message, escapes included.
inline constexpr std::size_t most_shown_line = 80;
inline constexpr std::size_t most_shown_name = 512;
// And of a whole message, the last guard for what its parts took in raw.
inline constexpr std::size_t most_shown_message = 2048;

// Well-formed UTF-8 as it is, anything else as \xNN: control codes (ESC, CR, LF, DEL and the
// C1 codes), bytes of broken UTF-8, surrogates (ED A0..BF ..), overlong forms. No more than
// `most_bytes` bytes of it, cut between characters, then "...".
std::string printable(std::string_view text, std::size_t most_bytes = most_shown_line);
// A file's name (UTF-8) the same way, bounded as a name.
std::string printable_file(const std::filesystem::path& file);
std::string printable_name(std::string_view utf8_name);

}  // namespace kav
