/*
 * Checks integer helpers in two ways: conversions run through tables of inputs and exact expected
 * results, and random helpers are judged by frequencies, edge weights and repeatability. The
 * tables lean on zero, negatives, unit boundaries and the 64-bit limits, where digit arithmetic
 * most easily goes wrong. Random draws use a locally seeded generator, a seeded platform generator
 * or, for one overload, a fresh one, and that last case has a single possible answer.
 */
#include "game/toolkit/IntExtensions.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "game/toolkit/PlatformRandom.h"

using IE = IntExtensions;

// In C++ -3 % 2 is -1, so an oddness test that compares the remainder with 1 would miss negative
// odd numbers.
TEST(IntExtensionsTest, ParityUsesTheLowestBitForNegativesToo) {
  struct Case {
    int64_t v;
    bool even;
  };
  const Case cases[] = {{0, true}, {1, false}, {-3, false}, {-4, true}, {INT64_MIN, true}, {INT64_MAX, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IE::IsEven(c.v), c.even) << c.v;
    EXPECT_EQ(IE::IsOdd(c.v), !c.even) << c.v;
  }
}

TEST(IntExtensionsTest, RandomPlusMinusGivesBothSigns) {
  PlatformRandom::InitState(4);
  int plus = 0, minus = 0;
  for (int i = 0; i < 1000; ++i) {
    const int s = IE::RandomPlusMinus();
    ASSERT_TRUE(s == 1 || s == -1) << s;
    (s > 0 ? plus : minus)++;
  }
  // With 1000 even draws the standard deviation is about 16, so 400 lies more than six deviations
  // below the expected 500.
  EXPECT_GT(plus, 400);
  EXPECT_GT(minus, 400);
}

TEST(IntExtensionsTest, RandomChooseRatioFollowsTheWeights) {
  // 40000 draws over weights 1:2:7; each share within 1.5 points (over 10 sigma).
  Random r(2024);
  const std::array<int, 3> ratios = {1, 2, 7};
  std::array<int, 3> counts{};
  for (int i = 0; i < 40000; ++i) ++counts[IE::RandomChooseRatio(r, ratios)];
  EXPECT_NEAR(counts[0] / 40000.0, 0.1, 0.015);
  EXPECT_NEAR(counts[1] / 40000.0, 0.2, 0.015);
  EXPECT_NEAR(counts[2] / 40000.0, 0.7, 0.015);
}

TEST(IntExtensionsTest, RandomChooseRatioEdgeWeights) {
  Random r(5);
  const std::vector<int> zeroFirst = {0, 5, 5};
  // The zero weight stands first because a draw of 0 must fall through to index 1, not stop at
  // index 0.
  for (int i = 0; i < 2000; ++i) EXPECT_NE(IE::RandomChooseRatio(r, zeroFirst), 0);
  // When the weights add up to nothing there is no index to return, and -1 says so.
  EXPECT_EQ(IE::RandomChooseRatio(r, std::vector<int>{0, 0}), -1);
  EXPECT_EQ(IE::RandomChooseRatio(r, std::vector<int>{}), -1);
  EXPECT_EQ(IE::RandomChooseRatio(std::vector<int>{0, 3, 0}), 1) << "the overload with a fresh generator";
  EXPECT_THROW(IE::RandomChooseRatio(r, std::vector<int>{2, -1}), std::invalid_argument);
  // The sum INT_MAX + 1 does not fit an int, and this is reported instead of wrapping to a
  // negative total.
  EXPECT_THROW(IE::RandomChooseRatio(r, std::vector<int>{INT_MAX, 1}), std::overflow_error);
}

TEST(IntExtensionsTest, RandomChooseRatioIsRepeatableForASeed) {
  const std::vector<int> ratios = {3, 1, 4, 1, 5};
  Random a(77), b(77);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(IE::RandomChooseRatio(a, ratios), IE::RandomChooseRatio(b, ratios));
}

TEST(IntExtensionsTest, PickUpReadsDecimalDigitsFromTheRight) {
  struct Case {
    int64_t value;
    int i;
    int digit;
  };
  // Places count from 1 at the right: in 98765 place 1 is 5 and place 5 is 9. Place 0, negative
  // places and places past the leading digit give 0. INT64_MAX has 19 digits, and place 20 would
  // need 10^19, which int64_t cannot hold.
  const Case cases[] = {
      {98765, 0, 0}, {98765, 1, 5}, {98765, 2, 6}, {98765, 5, 9}, {98765, 6, 0},
      {-98765, 1, -5}, {-98765, 3, -7},  // the sign of value
      {INT64_MAX, 19, 9}, {INT64_MAX, 20, 0}, {7, -2, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IE::PickUp(c.value, c.i), c.digit) << c.value << " place " << c.i;
}

TEST(IntExtensionsTest, DigitCommasAndTimeTexts) {
  struct Case {
    int64_t v;
    const char* commas;
    const char* time;
  };
  // Minutes never roll over into hours, so 6000 seconds is 100:00. Division truncates toward zero,
  // so -65 splits into -1 and -5, and each part carries its own sign.
  const Case cases[] = {
      {0, "0", "00:00"},           {59, "59", "00:59"},          {60, "60", "01:00"},
      {999, "999", "16:39"},       {1000, "1,000", "16:40"},     {3599, "3,599", "59:59"},
      {6000, "6,000", "100:00"},   {1234567, "1,234,567", "20576:07"},
      {-65, "-65", "-01:-05"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IE::ToStringWithDigitCommas(c.v), c.commas);
    EXPECT_EQ(IE::ToTimeString(c.v), c.time);
  }
  // INT64_MIN has no positive counterpart in int64_t, so formatting by negating the value first
  // would overflow here.
  EXPECT_EQ(IE::ToStringWithDigitCommas(INT64_MIN), "-9,223,372,036,854,775,808");
}

TEST(IntExtensionsTest, ChineseNumerals) {
  struct Case {
    int64_t v;
    const char* text;
  };
  // A leading one is dropped before ten, hundred and thousand (105 is 百五) but kept before 万 and
  // the larger units (10000 is 一万). Empty places add no filler zero, so 10001 is 一万一. Negative
  // values fall back to plain decimal digits.
  const Case cases[] = {
      {0, "〇"},          {1, "一"},             {10, "十"},            {11, "十一"},
      {20, "二十"},       {105, "百五"},         {1000, "千"},          {2345, "二千三百四十五"},
      {10000, "一万"},    {10001, "一万一"},     {20000000, "二千万"},  {100000000, "一億"},
      {100010000, "一億一万"},                   {1000000000000, "一兆"},
      {10000000000000000, "一京"},               {-42, "-42"},
  };
  for (const Case& c : cases) EXPECT_EQ(IE::ToChineseNumerals(c.v), c.text) << c.v;
}

TEST(IntExtensionsTest, MetricPrefixAtUnitBoundaries) {
  struct Case {
    uint64_t v;
    const char* text;
  };
  // The digit after the point is cut, not rounded: 999999 gives 999.9k, where rounding would
  // produce 1000.0k. Values below 1000 have neither point nor unit.
  const Case cases[] = {
      {0, "0"},           {999, "999"},           {1000, "1.0k"},        {1999, "1.9k"},
      {999999, "999.9k"}, {1000000, "1.0M"},      {1234567, "1.2M"},     {1000000000, "1.0G"},
      {UINT64_MAX, "18.4E"},
  };
  for (const Case& c : cases) EXPECT_EQ(IE::ToMetricPrefix(c.v), c.text) << c.v;
  EXPECT_EQ(IE::ToMetricPrefix(1234567, 3), "1.2M") << "always one digit after the point";
}
