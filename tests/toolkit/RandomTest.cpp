/*
 * Checks the seeded generator: repeatable sequences, range ends, errors for impossible ranges, and
 * even spread. Most tests fix the seed, so a statistical check passes or fails the same way on
 * each run.
 */
#include "game/toolkit/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <stdexcept>
#include <vector>

TEST(RandomTest, SameSeedSameSequenceAcrossAllDraws) {
  Random a(1234), b(1234), c(1235);
  bool differs = false;
  for (int i = 0; i < 200; ++i) {
    const int x = a.Next(1000), y = b.Next(1000), z = c.Next(1000);
    EXPECT_EQ(x, y);
    EXPECT_EQ(a.Next(-5, 5), b.Next(-5, 5));
    EXPECT_EQ(a.NextDouble(), b.NextDouble());
    differs = differs || x != z;
  }
  EXPECT_TRUE(differs) << "a neighbouring seed gives another sequence";
}

TEST(RandomTest, FreshSeedsDiffer) {
  Random a, b;
  // Whole runs are compared, since a single pair of draws could be equal by chance.
  std::vector<int> x, y;
  for (int i = 0; i < 8; ++i) {
    x.push_back(a.Next());
    y.push_back(b.Next());
  }
  EXPECT_NE(x, y);
}

TEST(RandomTest, RangesHoldTheirEnds) {
  Random r(7);
  struct Case {
    int min, max;
  };
  // INT_MIN to INT_MAX is wider than an int can hold; {INT_MAX - 1, INT_MAX} leaves one possible
  // result. The empty range {5, 5} returns its minimum instead of throwing.
  const Case cases[] = {{0, 1}, {0, 2}, {-3, 3}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}, {5, 5}};
  for (const Case& c : cases)
    for (int i = 0; i < 2000; ++i) {
      const int v = r.Next(c.min, c.max);
      if (c.min == c.max) {
        EXPECT_EQ(v, c.min);
      } else {
        EXPECT_GE(v, c.min);
        EXPECT_LT(v, c.max);
      }
    }
  for (int i = 0; i < 2000; ++i) {
    const double d = r.NextDouble();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
    EXPECT_GE(r.Next(), 0);
    EXPECT_LT(r.Next(), INT_MAX);
  }
  // Zero counts as an empty range and gives 0; only a negative bound is an error.
  EXPECT_EQ(r.Next(0), 0);
}

TEST(RandomTest, BadRangesAreErrors) {
  Random r(1);
  EXPECT_THROW(r.Next(-1), std::out_of_range);
  EXPECT_THROW(r.Next(3, 2), std::out_of_range);
  EXPECT_THROW(r.NextInt64(3, 2), std::out_of_range);
}

TEST(RandomTest, NextIsUniformOverSmallRanges) {
  // 60000 draws over 6 values: each count within 10% of 10000 (about 10 sigma).
  Random r(42);
  std::array<int, 6> counts{};
  for (int i = 0; i < 60000; ++i) ++counts[r.Next(6)];
  for (int c : counts) {
    EXPECT_GT(c, 9000);
    EXPECT_LT(c, 11000);
  }
  // Both ends of the double range get used evenly: mean near 0.5.
  double sum = 0;
  for (int i = 0; i < 60000; ++i) sum += r.NextDouble();
  // The mean of 60000 uniform draws has a standard deviation near 0.289 / 245 = 0.0012, so 0.01 is
  // about 8 sigma.
  EXPECT_NEAR(sum / 60000, 0.5, 0.01);
}
