#pragma once
// Reading a headless run's trace: "SECONDS EVENT ..." one event a line.

#include <string>
#include <vector>

namespace kav::testing {

struct TracedTone {
    double at = 0;  // when the trace line was written
    int hz = 0;
    double ticks = 0;
    double start = 0;  // when it begins to sound
};

// The events of one kind ("key", "palette", "tone", ...) with their time stamps removed.
std::vector<std::string> traced_events(const std::string& trace, const std::string& kind);
// The time stamps of the events of one kind.
std::vector<double> traced_times(const std::string& trace, const std::string& kind);
// The traced tones, in the order they were played.
std::vector<TracedTone> traced_tones(const std::string& trace);
// Just their frequencies.
std::vector<int> traced_frequencies(const std::string& trace);

}  // namespace kav::testing
