#include "host/log/console.h"

// On Linux a program started from the desktop's menu has its messages in the desktop's log,
// and the terminal takes UTF-8 as it is: nothing to do.
namespace kav {

void prepare_console() {}
void show_failure(const std::string&) {}

}  // namespace kav
