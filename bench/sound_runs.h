#pragma once
// The sound benchmarks read back what the device played and look at it as runs of sound
// between runs of exact silence: a square wave never passes through 0, so a run is one
// unbroken stretch of tones.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kav::bench {

struct SoundRun {
    std::size_t start, end;  // samples
};

inline std::vector<SoundRun> sound_runs(const std::vector<std::int16_t>& s) {
    std::vector<SoundRun> found;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == 0) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != 0) ++i;
        if (i > start) found.push_back({start, i});
    }
    return found;
}

}  // namespace kav::bench
