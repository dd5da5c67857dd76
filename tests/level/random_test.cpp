#include "level/random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace kf {
namespace {

std::vector<int> draws(unsigned seed, int count) {
    random_source().seed(seed);
    std::vector<int> drawn;
    for (int i = 0; i < count; ++i) drawn.push_back(random_source().one_to(9));
    return drawn;
}

// A test that seeds the source gets the same level every time, on every
// platform: the engine is the standard's minimal standard generator.
TEST(RandomSource, ASeedDrawsTheSameNumbersAgain) {
    EXPECT_EQ(draws(7, 50), draws(7, 50));
    EXPECT_NE(draws(7, 50), draws(8, 50));
    random_source().seed(1);
    // minstd_rand's first outputs from seed 1 are 48271 and 182605794.
    EXPECT_EQ(random_source().one_to(9), 48271 % 9 + 1);
    EXPECT_EQ(random_source().one_to(9), 182605794 % 9 + 1);
}

TEST(RandomSource, EveryNumberFromOneToTheMostIsDrawnAndNoOther) {
    random_source().seed(12345);
    std::array<int, 10> seen{};
    for (int i = 0; i < 900; ++i) {
        const int drawn = random_source().one_to(9);
        ASSERT_GE(drawn, 1);
        ASSERT_LE(drawn, 9);
        ++seen[static_cast<std::size_t>(drawn)];
    }
    for (int number = 1; number <= 9; ++number) EXPECT_GT(seen[number], 50) << number;
}

}  // namespace
}  // namespace kf
