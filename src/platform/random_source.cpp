#include "platform/random_source.h"

#include <array>
#include <bit>
#include <cstdint>

namespace kav {

namespace {

// splitmix64 spreads the seed's bits; xoshiro256** gives the numbers.
std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

class StandardRandom final : public RandomSource {
public:
    StandardRandom() { seed(0.0F); }

    // Seeds by the float's bit pattern, so that every distinct timer value gives its own sequence.
    void seed(float value) override {
        std::uint64_t mixer = std::bit_cast<std::uint32_t>(value);
        for (std::uint64_t& word : state_) word = splitmix64(mixer);
    }

    // The top 24 bits make a float in [0, 1) exactly, with no rounding up to 1.
    float next() override {
        return static_cast<float>(step() >> 40) * (1.0F / 16777216.0F);
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t step() {
        const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotl(state_[3], 45);
        return result;
    }

    std::array<std::uint64_t, 4> state_{};
};

}  // namespace

std::unique_ptr<RandomSource> make_standard_random() { return std::make_unique<StandardRandom>(); }

}  // namespace kav
