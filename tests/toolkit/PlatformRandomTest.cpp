/*
 * Checks the program-wide random source: replay after seeding, and the ends of float and int
 * ranges, also when reversed. The state is shared, so each test seeds it first and doesn't depend
 * on which tests ran before.
 */
#include "game/toolkit/PlatformRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

TEST(PlatformRandomTest, InitStateMakesTheSharedSequenceRepeatable) {
  PlatformRandom::InitState(99);
  std::vector<float> a;
  for (int i = 0; i < 20; ++i) a.push_back(PlatformRandom::Range(-1.0f, 1.0f));
  PlatformRandom::InitState(99);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(PlatformRandom::Range(-1.0f, 1.0f), a[i]);
}

TEST(PlatformRandomTest, FloatRangesIncludeBothEndsIntRangesExcludeTheUpper) {
  PlatformRandom::InitState(3);
  for (int i = 0; i < 5000; ++i) {
    const float f = PlatformRandom::Range(2.0f, 3.0f);
    EXPECT_GE(f, 2.0f);
    EXPECT_LE(f, 3.0f);
    const float v = PlatformRandom::value();
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
    const int n = PlatformRandom::Range(0, 3);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 3);
  }
  EXPECT_EQ(PlatformRandom::Range(4, 4), 4);
  EXPECT_EQ(PlatformRandom::Range(1.5f, 1.5f), 1.5f);
}

TEST(PlatformRandomTest, ReversedRangesStayBetweenTheEnds) {
  PlatformRandom::InitState(5);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    // The first argument is included and the second excluded in this direction too: 3, 2 and 1 can
    // come, 0 can't.
    const int n = PlatformRandom::Range(3, 0);
    EXPECT_GT(n, 0);
    EXPECT_LE(n, 3);
    seen.insert(n);
    const float f = PlatformRandom::Range(1.0f, -1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
    // The distance between these ends is 2^32 - 1, too large for an int difference.
    const int w = PlatformRandom::Range(INT_MAX, INT_MIN);
    EXPECT_GT(w, INT_MIN);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}
