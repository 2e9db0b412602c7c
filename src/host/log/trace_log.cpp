#include "host/log/trace_log.h"

#include <cstdio>
#include <iostream>

#include "host/files/fd_writer.h"
#include "platform/errors.h"

namespace kav {

TraceLog::TraceLog(HostClock& clock, std::ostream* trace, std::string trace_name, std::ostream* console)
    : clock_(clock), trace_(trace), trace_name_(std::move(trace_name)), console_(console) {}

void TraceLog::trace(std::string_view event) {
    if (trace_ == nullptr) return;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f ", clock_.now());
    *trace_ << stamp << event << '\n';
    trace_->flush();
    check_trace();
}

// A trace that cannot be written ends the run; the trace is given up, so that the way out
// (which traces its exit) does not fail again.
void TraceLog::check_trace() {
    if (trace_ == nullptr || *trace_) return;
    const std::string reason = write_failure_reason(*trace_);
    trace_ = nullptr;
    throw FatalError(program_message("cannot write the trace " + trace_name_ + reason));
}

void TraceLog::finish() {
    if (trace_ == nullptr) return;
    trace_->flush();
    check_trace();
}

void TraceLog::console_output(std::string_view utf8) {
    console_text_ += utf8;
    std::ostream& out = console_ != nullptr ? *console_ : std::cout;
    if (!out) return;  // told once already
    out << utf8;
    out.flush();
    // A reader that has gone (a closed pipe) ends the run, its outputs finished on the way out.
    if (!out) throw FatalError(program_message("cannot write the standard output"));
}

}  // namespace kav
