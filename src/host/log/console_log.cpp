/*
 * Writes console output to std::cout, flushing after each piece.
 */
#include "host/log/console_log.h"

#include <iostream>

namespace kav {

void ConsoleLog::console_output(std::string_view utf8) {
    std::cout << utf8;
    std::cout.flush();
}

}  // namespace kav
