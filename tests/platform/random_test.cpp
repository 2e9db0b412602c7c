#include "platform/random_source.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace kav {
namespace {

std::vector<float> draw(RandomSource& random, int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(random.next());
    return values;
}

TEST(StandardRandom, SameSeedSameSequence) {
    auto a = make_standard_random();
    auto b = make_standard_random();
    a->seed(43200.0F);
    b->seed(43200.0F);
    const std::vector<float> first = draw(*a, 100);
    EXPECT_EQ(first, draw(*b, 100));
    a->seed(43200.0F);
    EXPECT_EQ(first, draw(*a, 100)) << "seeding again restarts the sequence";
    // Timer readings one tick apart must not give the same game.
    b->seed(43200.055F);
    EXPECT_NE(first, draw(*b, 100));
}

TEST(StandardRandom, UniformInUnitInterval) {
    auto random = make_standard_random();
    random->seed(12345.5F);
    constexpr int count = 100000;
    std::array<int, 10> buckets{};
    for (int i = 0; i < count; ++i) {
        const float r = random->next();
        ASSERT_GE(r, 0.0F);
        ASSERT_LT(r, 1.0F);
        ++buckets[static_cast<std::size_t>(r * 10)];
    }
    // The game takes int(r * 10) + 1 as a colour and int(r * 9) as a cell: every bucket is used evenly.
    for (int n : buckets) EXPECT_NEAR(n, count / 10, count / 100);
}

}  // namespace
}  // namespace kav
