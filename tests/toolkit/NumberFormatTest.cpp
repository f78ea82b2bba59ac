/*
 * Checks the text made from doubles and 64-bit integers; each table row feeds both Fixed and
 * Grouped, so the two must round alike and differ only in the commas.
 */
#include "game/toolkit/NumberFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(NumberFormatTest, FixedAndGroupedRoundHalvesAwayFromZero) {
  struct Case {
    double v;
    int decimals;
    const char* fixed;
    const char* grouped;
  };
  // 0.5 and 2.5 are exact in binary, so "1" and "3" rule out rounding halves to even. 999.96
  // carries into a fourth digit, so commas must be placed after rounding.
  const Case cases[] = {
      {0.5, 0, "1", "1"},
      {2.5, 0, "3", "3"},
      {-2.5, 0, "-3", "-3"},
      {1234567.25, 1, "1234567.3", "1,234,567.3"},
      {999.96, 1, "1000.0", "1,000.0"},
      {0.0, 2, "0.00", "0.00"},
      {-0.001, 2, "0.00", "0.00"},  // no "-0.00"
      {1.005f, 2, "1.00", "1.00"},  // the float is 1.00499999523...
      {123.0, 0, "123", "123"},
      {1000.0, 0, "1000", "1,000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberFormat::Fixed(c.v, c.decimals), c.fixed) << c.v;
    EXPECT_EQ(NumberFormat::Grouped(c.v, c.decimals), c.grouped) << c.v;
  }
  EXPECT_EQ(NumberFormat::Fixed(std::numeric_limits<double>::infinity(), 1), "Infinity");
}

TEST(NumberFormatTest, GroupedIntegers) {
  EXPECT_EQ(NumberFormat::Grouped(int64_t{0}), "0");
  EXPECT_EQ(NumberFormat::Grouped(int64_t{-1000}), "-1,000");
  EXPECT_EQ(NumberFormat::Grouped(uint64_t{100000}), "100,000");
  // Negating this value as int64_t would overflow.
  EXPECT_EQ(NumberFormat::Grouped(std::numeric_limits<int64_t>::min()), "-9,223,372,036,854,775,808");
}
