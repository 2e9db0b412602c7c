#pragma once
// The generator behind randomize and random_unit. A seam, so that tests can script the numbers.

#include <memory>

namespace kav {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seed(float seed) = 0;
    // Uniform in [0, 1).
    virtual float next() = 0;
};

// The platform's own generator: the same sequence for the same seed.
std::unique_ptr<RandomSource> make_standard_random();

}  // namespace kav
