#pragma once
// The log of a run that keeps no trace: the console output goes to the standard output.

#include "platform/host.h"

namespace kav {

class ConsoleLog final : public HostLog {
public:
    void console_output(std::string_view utf8) override;
    void trace(std::string_view) override {}
};

}  // namespace kav
