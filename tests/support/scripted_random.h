/*
 * Serves a fixed list of floats through the RandomSource interface: position_ marks the next one,
 * and seeds records each seed without changing the numbers.
 */
#pragma once
// A random source that gives the numbers a test lists, in order.

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/random_source.h"

namespace kav::testing {

class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<float> values) : values_(std::move(values)) {}
    void seed(float seed) override { seeds.push_back(seed); }
    float next() override {
        if (position_ >= values_.size()) {
            // ADD_FAILURE does not return, so the caller gets 0 and runs on.
            ADD_FAILURE() << "the test gave only " << values_.size() << " random numbers";
            return 0.0F;
        }
        return values_[position_++];
    }
    std::size_t used() const { return position_; }
    std::vector<float> seeds;

private:
    std::vector<float> values_;
    std::size_t position_ = 0;
};

}  // namespace kav::testing
