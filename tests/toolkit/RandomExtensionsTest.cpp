/*
 * Checks float and range draws on a Random, first against the raw draws, then by their bounds.
 */
#include "game/toolkit/RandomExtensions.h"

#include <gtest/gtest.h>

TEST(RandomExtensionsTest, DrawsFollowTheGeneratorsDoubleAndIntDraws) {
  // With equal seeds, b makes the raw draw that each call on a must use. One extra or missing draw
  // would put all later comparisons out of step.
  Random a(8), b(8);
  for (int i = 0; i < 100; ++i) {
    const double d = b.NextDouble();
    EXPECT_EQ(RandomExtensions::NextFloat(a), static_cast<float>(d));
    const double e = b.NextDouble();
    EXPECT_FLOAT_EQ(RandomExtensions::Range(a, 2.0f, 4.0f), static_cast<float>(2.0 * e + 2.0));
    EXPECT_EQ(RandomExtensions::Range(a, -3, 3), b.Next(-3, 3));
  }
}

TEST(RandomExtensionsTest, RangesStayInside) {
  Random r(9);
  bool sawTop = false;
  for (int i = 0; i < 3000; ++i) {
    const float f = RandomExtensions::Range(r, -1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
    const int n = RandomExtensions::Range(r, 0, 4);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 4) << "the int upper end is excluded";
    sawTop = sawTop || n == 3;
  }
  EXPECT_TRUE(sawTop);
}
