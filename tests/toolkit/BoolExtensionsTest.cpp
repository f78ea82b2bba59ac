/*
 * Checks both conversions of a bool to a number, where false becomes 0 or -1.
 */
#include "game/toolkit/BoolExtensions.h"

#include <gtest/gtest.h>

TEST(BoolExtensionsTest, ToIntAndToIntPlusMinus) {
  EXPECT_EQ(BoolExtensions::ToInt(true), 1);
  EXPECT_EQ(BoolExtensions::ToInt(false), 0);
  EXPECT_EQ(BoolExtensions::ToIntPlusMinus(true), 1);
  EXPECT_EQ(BoolExtensions::ToIntPlusMinus(false), -1);
}
