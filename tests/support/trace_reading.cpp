/*
 * Picks the events of one kind out of a trace's text. The readers share the line scanner
 * for_each_event and differ in what their callbacks keep; traced_frequencies builds on
 * traced_tones, so both leave out the same lines.
 */
#include "support/trace_reading.h"

#include <sstream>

namespace kav::testing {

namespace {

// Calls `each(line, event)` for every line of the trace whose event is of `kind`, `event` being
// the line without its time stamp.
template <typename Each>
void for_each_event(const std::string& trace, const std::string& kind, Each each) {
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string event = line.substr(space + 1);
        // The added space keeps "key" from matching "keys 1"; the equality test admits an event
        // without arguments.
        if (event == kind || event.rfind(kind + " ", 0) == 0) each(line, event);
    }
}

}  // namespace

std::vector<std::string> traced_events(const std::string& trace, const std::string& kind) {
    std::vector<std::string> events;
    for_each_event(trace, kind, [&](const std::string&, const std::string& event) { events.push_back(event); });
    return events;
}

std::vector<double> traced_times(const std::string& trace, const std::string& kind) {
    std::vector<double> times;
    // stod reads the leading number and ignores the rest of the line; it throws if the line starts
    // with no number.
    for_each_event(trace, kind, [&](const std::string& line, const std::string&) { times.push_back(std::stod(line)); });
    return times;
}

std::vector<TracedTone> traced_tones(const std::string& trace) {
    std::vector<TracedTone> tones;
    for_each_event(trace, "tone", [&](const std::string& line, const std::string&) {
        std::istringstream fields(line);
        TracedTone tone;
        std::string event;
        // The kind is read only to step past it, and a line with a missing or unreadable field is
        // dropped.
        if (fields >> tone.at >> event >> tone.hz >> tone.ticks >> tone.start) tones.push_back(tone);
    });
    return tones;
}

std::vector<int> traced_frequencies(const std::string& trace) {
    std::vector<int> result;
    for (const TracedTone& tone : traced_tones(trace)) result.push_back(tone.hz);
    return result;
}

}  // namespace kav::testing
