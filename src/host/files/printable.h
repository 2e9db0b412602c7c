#pragma once
// Text from an input file as it can be shown in a message on a terminal.

#include <string>
#include <string_view>

namespace kav {

// Printable characters as they are, anything else (control codes such as ESC or CR, broken
// UTF-8) as \xNN, and no more than 80 characters of it, then "...".
std::string printable(std::string_view text);

}  // namespace kav
