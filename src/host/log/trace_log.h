#pragma once
// The headless log: the trace, each event stamped with the run's clock to the millisecond, and
// the console output on the standard output (or a stream of the caller's), kept for tests.

#include <iosfwd>
#include <string>

#include "platform/host.h"

namespace kav {

class TraceLog final : public HostLog {
public:
    // `trace`: where the trace goes (null: no trace), `trace_name` how messages call it;
    // `console`: where the console output goes (null: stdout). Stamps with `clock`'s now().
    TraceLog(HostClock& clock, std::ostream* trace, std::string trace_name, std::ostream* console);

    void console_output(std::string_view utf8) override;
    void trace(std::string_view event) override;

    // Flushes the trace; FatalError when it cannot be written.
    void finish();
    // What console_output has received, for tests.
    const std::string& console() const { return console_text_; }

private:
    void check_trace();

    HostClock& clock_;
    std::ostream* trace_;
    std::string trace_name_;
    std::ostream* console_;
    std::string console_text_;
};

}  // namespace kav
