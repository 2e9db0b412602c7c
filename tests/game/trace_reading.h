#pragma once
// Reading a headless run's trace: "SECONDS EVENT ..." one event a line.

#include <sstream>
#include <string>
#include <vector>

namespace kav::testing {

struct TracedTone {
    double at = 0;  // when the trace line was written
    int hz = 0;
    double ticks = 0;
    double start = 0;  // when it begins to sound
};

inline std::vector<TracedTone> traced_tones(const std::string& trace) {
    std::vector<TracedTone> tones;
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        TracedTone tone;
        std::string event;
        if (fields >> tone.at >> event && event == "tone" && fields >> tone.hz >> tone.ticks >> tone.start) {
            tones.push_back(tone);
        }
    }
    return tones;
}

// Just the frequencies, in the order they were played.
inline std::vector<int> traced_frequencies(const std::string& trace) {
    std::vector<int> result;
    for (const TracedTone& tone : traced_tones(trace)) result.push_back(tone.hz);
    return result;
}

// The events of one kind ("key", "palette", ...) with the time stamp removed.
inline std::vector<std::string> traced_events(const std::string& trace, const std::string& kind) {
    std::vector<std::string> result;
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string event = line.substr(space + 1);
        if (event.rfind(kind + " ", 0) == 0 || event == kind) result.push_back(event);
    }
    return result;
}

}  // namespace kav::testing
