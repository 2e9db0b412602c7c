#pragma once
// The page's log: the console output to the browser's console a whole line at a time, and the
// trace (when the page asks for one) kept for the page.

#include <string>

#include "platform/host.h"

namespace kav {

class WebLog final : public HostLog {
public:
    // `trace`: keep the run's trace for the page.
    explicit WebLog(bool trace) : trace_(trace) {}

    void console_output(std::string_view utf8) override;
    void trace(std::string_view event) override;

private:
    bool trace_;
    std::string console_line_;
};

}  // namespace kav
