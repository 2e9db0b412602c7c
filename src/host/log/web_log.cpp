#include "host/log/web_log.h"

#include <cstdio>

#include "host/browser/browser.h"

namespace kav {

void WebLog::console_output(std::string_view utf8) {
    // The console takes whole lines.
    for (const char c : utf8) {
        if (c == '\n') {
            kav_console(console_line_.c_str());
            console_line_.clear();
        } else {
            console_line_ += c;
        }
    }
}

void WebLog::trace(std::string_view event) {
    if (!trace_) return;
    // The time of the step the event belongs to, as the program last saw the clock, not the
    // moment the page gets round to the line (a step's drawing takes its while in the page): as
    // headless, where time stands while the program runs. To the microsecond: the page's clock
    // is finer than the millisecond of the other traces.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.6f ", kav_last_reading());
    std::string line = stamp;
    line += event;
    kav_trace(line.c_str());
}

}  // namespace kav
