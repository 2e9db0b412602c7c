#pragma once
// The program's console: where its messages go besides stderr.

#include <string>

namespace kav {

// Called first thing in main.
void prepare_console();
// A failure that ends the program, after it has gone to stderr: shown where a player started
// the program without a console would see it.
void show_failure(const std::string& message);

}  // namespace kav
