/*
 * Checks that two generators with one seed give one sequence, and that Next and NextReal stay in
 * their ranges.
 */
#include "rtl/Random.h"

#include <gtest/gtest.h>

using namespace rtl;

TEST(Random, SameSeedSameSequenceAndValuesInRange)
{
    TRandom a(42), b(42);
    std::vector<int> seen(10);
    for (int i = 0; i < 1000; ++i) {
        const int v = a.Next(10);
        ASSERT_EQ(v, b.Next(10));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        ++seen[static_cast<size_t>(v)];
    }
    for (int count : seen)
        EXPECT_GT(count, 50); // every value turns up
    // A bound of 0 yields 0.
    EXPECT_EQ(a.Next(0), 0);
    const double r = a.NextReal();
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
}
