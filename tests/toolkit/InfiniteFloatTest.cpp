/*
 * Checks a number type made of a float mantissa and a 64-bit power of ten, which reaches far
 * beyond the float range. Construction and arithmetic bring results into one normal form, and
 * comparison, equality and text output are tested on values in that form. The tests go from
 * construction through arithmetic, ordering, powers and logarithms to conversions and text. Most
 * compare mantissa and exponent separately with ExpectIF, and some also call IsNormal.
 */
#include "game/toolkit/InfiniteFloat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"

using IF = InfiniteFloat;

namespace {
// Mantissas go through single-precision factors and may lose a last bit.
void ExpectIF(const IF& got, float value, int64_t index, float relTol = 2e-6f) {
  // The exponent must match exactly, since the same number with a shifted mantissa would not be in
  // normal form. The mantissa tolerance is relative, so an expected 0 allows no error at all.
  EXPECT_EQ(got.Index(), index) << "value " << got.Value();
  EXPECT_NEAR(got.Value(), value, std::fabs(value) * relTol) << "index " << got.Index();
}

// From exponent 0 upwards the exponent is a multiple of three and the mantissa lies in 1 to 1000,
// so 50000 is 50e3. Below 0 each exponent is allowed and the mantissa lies in 1 to 10, so 0.05 is
// 5e-2. Zero has exponent 0.
bool IsNormal(const IF& a) {
  const float v = std::fabs(a.Value());
  if (v == 0.0f) return a.Index() == 0;
  if (a.Index() >= 0) return a.Index() % 3 == 0 && v >= 1.0f && v < 1000.0f;
  return v >= 1.0f && v < 10.0f;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}  // namespace

TEST(InfiniteFloatTest, ConstructionNormalises) {
  struct Case {
    IF got;
    float value;
    int64_t index;
  };
  const Case cases[] = {
      {IF(1500.0f, 0), 1.5f, 3},     {IF(0.05f, 0), 5.0f, -2},     {IF(500.0f, -1), 50.0f, 0},
      {IF(5.0f, 4), 50.0f, 3},       {IF(5.0f, -4), 5.0f, -4},     {IF(999.0f), 999.0f, 0},
      {IF(1000.0f), 1.0f, 3},        {IF(0.999f), 9.99f, -1},      {IF(-1500.0f), -1.5f, 3},
      {IF(-0.05f), -5.0f, -2},       {IF(0.0f, 9), 0.0f, 0},       {IF(-0.0f), 0.0f, 0},
      {IF(3e38f, 0), 300.0f, 36},
      {IF::CreateInstance(0.5f, 3), 500.0f, 0},
      {IF::CreateInstance(0.0005f, 3), 5.0f, -1},
      {IF::CreateInstance(123.0f, -5), 1.23f, -3},
      {IF::CreateInstance(-123.0f, -5), -1.23f, -3},
      {IF::CreateInstance(5.0f, 7), 50.0f, 6},
      {IF::CreateInstance(-0.5f, 6), -500.0f, 3},
  };
  // Rows such as 5e4 show the alignment: 4 is no multiple of three, so the mantissa takes the
  // extra ten and the result is 50e3. Signs stay in the mantissa.
  for (const Case& c : cases) {
    ExpectIF(c.got, c.value, c.index);
    EXPECT_TRUE(IsNormal(c.got)) << c.got.Value() << "e" << c.got.Index();
  }
  EXPECT_EQ(IF(0.0f, 9).Value(), 0.0f);
  // -0.0f == 0.0f is true, so the sign bit has to be read separately.
  EXPECT_FALSE(std::signbit(IF(-0.0f).Value())) << "no negative zero";
}

TEST(InfiniteFloatTest, AligningAPositiveExponentCannotLeaveTheMantissaTooLarge) {
  // 50000e-1: the thousands step gives 50e2, aligning that gives 5000e0 - not normal.
  ExpectIF(IF::CreateInstance(50000.0f, -1), 5.0f, 3);
  ExpectIF(IF(5.0f, -1) + 50000.0f, 50.0005f, 3, 1e-5f);  // 500005e-1
  ExpectIF(IF::CreateInstance(-50000.0f, -1), -5.0f, 3);
}

TEST(InfiniteFloatTest, FromUnsignedIntegersKeepsTheirDigits) {
  ExpectIF(IF(uint64_t{5000000000000}), 5.0f, 12);
  ExpectIF(IF(uint64_t{1000000000}), 1.0f, 9);
  // The last digit is lost here: a float mantissa holds about seven digits, so 1000000001 matches
  // 1e9 within the tolerance.
  ExpectIF(IF(uint64_t{1000000001}), 1.0f, 9);
  ExpectIF(IF(uint64_t{123456789}), 123.456789f, 6);
  ExpectIF(IF(UINT64_MAX), 18.446744f, 18);
  ExpectIF(IF(0u), 0.0f, 0);
  ExpectIF(IF(7u), 7.0f, 0);
}

TEST(InfiniteFloatTest, NonFiniteValuesAreLoggedAndBecomeOne) {
  // Contains searches what has been logged so far, so clearing before a group keeps an earlier
  // message from satisfying a later check.
  Log::Clear();
  // Just the mantissa is replaced by 1; the exponent stays, so the result is 1e6.
  ExpectIF(IF(kInf, 6), 1.0f, 6);
  EXPECT_TRUE(Log::Contains("float value is Infinity."));
  ExpectIF(IF::CreateInstance(kNaN, -2), 1.0f, -2);
  EXPECT_TRUE(Log::Contains("float value is NaN."));
  // Division by zero in either form gives 1 at the exponent at hand.
  Log::Clear();
  ExpectIF(IF(5.0f, 6) / 0.0f, 1.0f, 6);
  ExpectIF(IF(5.0f, 6) / IF::Zero, 1.0f, 6);
  ExpectIF(IF(5.0f, 6) / 0.0, 1.0f, 6);
  ExpectIF(IF::Zero / IF::Zero, 1.0f, 0);
  EXPECT_TRUE(Log::Contains("float value is NaN."));
  Log::Clear();
  // Here the factor is replaced by 1, not the product, so 2e3 comes back unchanged.
  ExpectIF(IF(2.0f, 3) * std::numeric_limits<double>::infinity(), 2.0f, 3);
  EXPECT_TRUE(Log::Contains("double value is Infinity."));
  ExpectIF(IF(2.0f, 3) * std::numeric_limits<double>::quiet_NaN(), 2.0f, 3);
  EXPECT_TRUE(Log::Contains("double value is NaN."));
  // Far beyond the float range a mantissa that overflows while aligning is caught too.
  Log::Clear();
  // Exponent 2 has to be aligned to 0, which multiplies the mantissa by 100; 3e40 is above the
  // largest float, about 3.4e38.
  const IF huge = IF::CreateInstance(3e38f, 2);
  EXPECT_TRUE(Log::Contains("float value is Infinity."));
  EXPECT_TRUE(IsNormal(huge));
}

TEST(InfiniteFloatTest, AdditionAlignsToTheLargerExponent) {
  struct Case {
    IF got;
    float value;
    int64_t index;
  };
  const Case cases[] = {
      {IF(5.0f, 3) + IF(1.0f, 0), 5.001f, 3},
      {IF(1.0f, 0) + IF(5.0f, 3), 5.001f, 3},
      {IF(1.0f, 30) + IF(1.0f, 0), 1.0f, 30},  // vanishes into rounding
      {IF(999.0f) + IF(1.0f), 1.0f, 3},       // carries into the next step of a thousand
      {IF(1.0f, 3) - IF(1.0f), 999.0f, 0},    // and borrows back
      {IF(1.0f, 3) - IF(1.0f, 3), 0.0f, 0},
      {IF(2.0f, 6) - IF(5.0f, 6), -3.0f, 6},
      {IF::CreateInstance(5.0f, -2) + IF::CreateInstance(5.0f, -2), 1.0f, -1},
  };
  // The tolerance is wider than the default because the smaller operand is scaled by a power of
  // ten before the sum. IsNormal then confirms that a carry, as in 999 + 1, or a borrow, as in
  // 1000 - 1, was normalised again.
  for (const Case& c : cases) {
    ExpectIF(c.got, c.value, c.index, 1e-5f);
    EXPECT_TRUE(IsNormal(c.got));
  }
}

TEST(InfiniteFloatTest, ProductsQuotientsAndFloatOperands) {
  struct Case {
    IF got;
    float value;
    int64_t index;
  };
  const Case cases[] = {
      {IF(2.0f, 3) * IF(3.0f, 6), 6.0f, 9},    {IF(500.0f, 3) * IF(4.0f, 3), 2.0f, 9},
      {IF(6.0f, 9) / IF(3.0f, 6), 2.0f, 3},    {IF(1.0f) / IF(4.0f), 2.5f, -1},
      {IF(5.0f, 3) + 1.0f, 5.001f, 3},         {1.0f + IF(5.0f, 3), 5.001f, 3},
      {IF(5.0f, 3) - 1.0f, 4.999f, 3},         {6000.0f - IF(5.0f, 3), 1.0f, 3},
      {IF(5.0f, 3) * 2.0f, 10.0f, 3},          {2.0f * IF(500.0f, 3), 1.0f, 6},
      {IF(5.0f, 3) / 2.0f, 2.5f, 3},           {10.0f / IF(5.0f, 3), 2.0f, -3},
      {IF(2.0f) * 2500.0, 5.0f, 3},            {2500.0 * IF(2.0f), 5.0f, 3},
      {IF(5.0f, 3) / 2500.0, 2.0f, 0},         {1.0 / IF(4.0f), 2.5f, -1},
      {IF(3.0f, 3) * 0.002, 6.0f, 0},          {IF::Lerp(IF(1.0f, 3), IF(3.0f, 3), 0.5f), 2.0f, 3},
  };
  // Products multiply mantissas and add exponents before normalising: 500e3 * 4e3 is 2000e6,
  // stored as 2e9. Quotients subtract exponents, so 10 / 5e3 is 2e-3.
  for (const Case& c : cases) {
    ExpectIF(c.got, c.value, c.index, 1e-5f);
    EXPECT_TRUE(IsNormal(c.got));
  }
  // The compound forms work in place: 1 + 999 gives 1e3, and times 2e3 gives 2e6.
  IF acc = IF::One;
  acc += IF(999.0f);
  acc *= IF(2.0f, 3);
  ExpectIF(acc, 2.0f, 6);
}

TEST(InfiniteFloatTest, AddingZeroToATinyNumberChangesNothing) {
  // 10^50 as a float power is infinite; 0 times it must not become NaN.
  ExpectIF(IF(5.0f, -50) + 0.0f, 5.0f, -50);
  EXPECT_TRUE(IF(5.0f, -50) > 0.0f);
  EXPECT_FALSE(IF(5.0f, -50) < 0.0f);
}

TEST(InfiniteFloatTest, ComparisonAcrossExponents) {
  struct Case {
    IF a, b;
    bool less;
  };
  const Case cases[] = {
      {IF(999.0f), IF(2.0f, 3), true},          // 999 < 2000 by the exponent
      {IF(2.0f, 3), IF(999.0f), false},
      {IF(9.0f, -2), IF(1.0f, -1), true},       // 0.09 < 0.1
      {IF(1.0f, 3), IF(1.5f, 3), true},         // same exponent: mantissas
      {IF(1.0f, 3), IF(1.0f, 3), false},
      {IF::Zero, IF(5.0f, -2), true},           // zero sits below every positive number
      {IF(-5.0f, 3), IF(1.0f), true},           // negatives below positives
      {IF(-5.0f, 3), IF(-1.0f), true},          // -5000 < -1: larger exponent, further from zero
      {IF(-1.0f), IF(-5.0f, 3), false},
      {IF(-5.0f, -2), IF::Zero, true},
      {IF(1.0f, 1000002), IF(999.0f, 999999), false},
  };
  // One flag per row is enough: greater-than swaps the operands and the other two are negations.
  // That works because construction replaces NaN, so no value is unordered. For two negatives the
  // exponent test is reversed, since a larger exponent lies further below zero.
  for (const Case& c : cases) {
    EXPECT_EQ(c.a < c.b, c.less) << c.a.ToString() << " < " << c.b.ToString();
    EXPECT_EQ(c.b > c.a, c.less);
    EXPECT_EQ(c.a >= c.b, !c.less);
    EXPECT_EQ(c.b <= c.a, !c.less);
  }
  // 1000 is normalised to 1e3 on construction, which is why equal numbers have equal mantissas and
  // exponents.
  EXPECT_TRUE(IF(1.0f, 3) == IF(1000.0f));
  EXPECT_FALSE(IF(1.0f, 3) == IF(1.0f, 6));
}

TEST(InfiniteFloatTest, ComparisonWithFloatsScalesTheFloat) {
  EXPECT_TRUE(IF(2.0f, 3) > 1999.0f);  // 2 against 1.999
  EXPECT_TRUE(IF(2.0f, 3) < 2001.0f);
  EXPECT_TRUE(IF(2.0f, 3) >= 2000.0f);
  EXPECT_TRUE(IF(2.0f, 3) <= 2000.0f);
  EXPECT_TRUE(IF(2.0f, 3) == 2000.0f);
  EXPECT_TRUE(1999.0f < IF(2.0f, 3));
  EXPECT_TRUE(2001.0f > IF(2.0f, 3));
  // Scaling the float to exponent 60 makes it far smaller than 1, so the comparison works; turning
  // the left side into a float would give infinity.
  EXPECT_TRUE(IF(1.0f, 60) > 3e38f) << "beyond the float range";
  EXPECT_TRUE(IF(5.0f, -2) < 0.06f);
}

TEST(InfiniteFloatTest, IntegerPowers) {
  ExpectIF(IF(2.0f).Pow(10), 1.024f, 3);
  // The result is 10e39 and not 1e40 because 40 is no multiple of three. The looser tolerance
  // covers float error that builds up over the multiplications.
  ExpectIF(IF(10.0f).Pow(40), 10.0f, 39, 1e-4f);
  ExpectIF(IF(4.0f).Pow(-2), 6.25f, -2);
  ExpectIF(IF(7.0f, 3).Pow(1), 7.0f, 3);
  ExpectIF(IF(7.0f, 3).Pow(0), 1.0f, 0);
  ExpectIF(IF(-2.0f).Pow(3), -8.0f, 0);
  ExpectIF(IF::Factorial(0), 1.0f, 0);
  ExpectIF(IF::Factorial(5), 120.0f, 0);
  ExpectIF(IF::Factorial(20), 2.432902f, 18, 1e-5f);
  // 100! is about 9.332622e157; aligned down to exponent 156 the mantissa becomes 93.32622.
  ExpectIF(IF::Factorial(100), 93.32622f, 156, 1e-4f);
}

TEST(InfiniteFloatTest, LogarithmsExponentialsAndRoots) {
  // Reference values from double-precision libm, within the series' accuracy.
  struct Case {
    double x;  // the argument, built from its float mantissa and exponent
    float mantissa;
    int64_t index;
  };
  const Case logs[] = {{1.0, 1.0f, 0},       {2.0, 2.0f, 0},         {16.0, 16.0f, 0},       {0.5, 5.0f, -1},
                       {2.7182817, 2.7182817f, 0}, {1e6, 1.0f, 6},     {1234.5, 1.2345f, 3},   {3e30, 3.0f, 30},
                       {0.001, 1.0f, -3},    {2e-30, 2.0f, -30}};
  for (const Case& c : logs) {
    const IF l = IF::CreateInstance(c.mantissa, c.index).Log();
    // The error bound is relative for large logarithms but at least 1e-5, since log(1) is 0 and a
    // purely relative bound would allow nothing.
    EXPECT_NEAR(l.ToFloat(), std::log(c.x), 1e-5 * std::fmax(1.0, std::fabs(std::log(c.x)))) << c.x;
  }
  // A double cannot hold 2e-1200, so the reference is split into ln 2 - 1200 ln 10, about -2762.
  EXPECT_NEAR(IF(2.0f, -1200).Log().ToFloat(), std::log(2.0) - 1200 * std::log(10.0), 0.1);
  // The result is not examined; the point is that the call returns.
  EXPECT_NO_FATAL_FAILURE(IF::Zero.Log()) << "no logarithm of 0, but no endless halving either";
  EXPECT_NO_FATAL_FAILURE(IF(-3.0f).Log());
  // Far beyond the float range the power of ten is taken out exactly.
  EXPECT_NEAR(IF(2.0f, 1200).Log().ToFloat(), std::log(2.0) + 1200 * std::log(10.0), 0.1);

  const double exps[] = {0.0, 1.0, -1.0, 2.5, 10.0};
  for (double x : exps) {
    const IF e = IF(static_cast<float>(x)).Exp();
    // Comparing the ratio with 1 applies the same relative accuracy from e^-1 up to e^10.
    EXPECT_NEAR(e.ToFloat() / std::exp(x), 1.0, 1e-4) << x;
  }
  EXPECT_NEAR(IF(16.0f).Pow(0.5f).ToFloat(), 4.0f, 1e-3f);
  EXPECT_NEAR(IF(2.0f).Pow(10.0f).ToFloat(), 1024.0f, 0.1f);
  EXPECT_NEAR(IF(20.25f).Pow(1.5f).ToFloat(), 91.125f, 1e-2f);

  // The root halves the exponent and takes the root of the mantissa. When the exponent is odd, one
  // ten moves into the mantissa first: 1e3 becomes 10e2, whose root is 3.1622776e1, stored as
  // 31.622776.
  ExpectIF(IF(4.0f, 6).Sqrt(), 2.0f, 3);
  ExpectIF(IF(1.0f, 3).Sqrt(), 31.622776f, 0);
  ExpectIF(IF(9.0f, -4).Sqrt(), 3.0f, -2);
  ExpectIF(IF(5.0f, -3).Sqrt(), 7.0710678f, -2, 1e-5f);  // -3 >> 1 is -2
  // A negative input gives zero rather than NaN.
  ExpectIF(IF(-4.0f).Sqrt(), 0.0f, 0);
}

TEST(InfiniteFloatTest, FloorAndConversions) {
  ExpectIF(IF(12.75f).Floor(), 12.0f, 0);
  // The floor applies to the whole number and not to the mantissa: 1234.56 becomes 1234, stored as
  // 1.234e3.
  ExpectIF(IF(1.23456f, 3).Floor(), 1.234f, 3);
  ExpectIF(IF(5.0f, -2).Floor(), 0.0f, 0);
  ExpectIF(IF(-0.5f).Floor(), -1.0f, 0);
  ExpectIF(IF(1.5f, 6).Floor(), 1.5f, 6);  // beyond 10^5 nothing is cut
  EXPECT_EQ(IF(1.23456f, 3).FloorToInt(), 1234);
  EXPECT_EQ(IF(1.0f, 30).FloorToInt(), std::numeric_limits<int>::max()) << "saturates";
  EXPECT_EQ(IF(-1.0f, 30).FloorToInt(), std::numeric_limits<int>::min());
  EXPECT_FLOAT_EQ(IF(1.5f, 3).ToFloat(), 1500.0f);
  EXPECT_EQ(IF(1.5f, 3).ToULong(), 1500u);
  EXPECT_EQ(IF(uint64_t{5000000000000}).ToULong(), 5000000000000u);
  EXPECT_EQ(IF(-3.0f).ToULong(), static_cast<uint64_t>(-3)) << "through a signed conversion";
  // 10^75 contains 2^75, so the low 64 bits of the product are all zero.
  EXPECT_EQ(IF(1.0f, 75).ToULong(), 0u) << "64 factors of two have left the word";
}

TEST(InfiniteFloatTest, SuffixTextsAtUnitBoundaries) {
  struct Case {
    IF v;
    const char* text;
  };
  const Case cases[] = {
      {IF(5.0f), "5.0"},              {IF(999.0f), "999.0"},          {IF(999.99f), "999.9"},
      {IF(1000.0f), "1.0K"},          {IF(5.0f, 3), "5.0K"},          {IF(999999.0f), "999.9K"},
      {IF(1.0f, 6), "1.0M"},          {IF(1.25f, 6), "1.2M"},         {IF(123.4f, 6), "123.4M"},
      {IF(1.0f, 9), "1.0B"},          {IF(1.0f, 12), "1.0T"},         {IF(999.0f, 15), "999.0Q"},
      {IF(1.0f, 18), "1.0e18"},       {IF(123.0f, 18), "1.2e20"},
      {IF::CreateInstance(5.0f, -2), "5.00e-2"},                       {IF(0.5f), "5.00e-1"},      {IF::Zero, "0.0"},              {IF(-1.5f, 3), "-1.5K"},
  };
  // Digits are cut and not rounded, so 999.99 stays at 999.9 and does not read as 1000. Past Q the
  // text turns to an exponent with a mantissa below ten: 123e18 is written 1.2e20.
  for (const Case& c : cases) EXPECT_EQ(c.v.ToString(), c.text) << c.v.Value() << "e" << c.v.Index();
  // The arguments are the number of decimals and the smallest exponent that gets a suffix.
  EXPECT_EQ(IF(1.25f, 6).ToString(2, 3), "1.25M");
  EXPECT_EQ(IF(1.99f, 3).ToString(0, 3), "1K");
  EXPECT_EQ(IF(1.5f, 3).ToString(1, 6), "1,500.0") << "below 10^minIndex the plain number";
  EXPECT_EQ(IF(1.5f, 6).ToString(1, 9), "1,500,000.0");
  EXPECT_EQ(IF::CreateInstance(5.0f, -2).ToString(1, -5), "5.0e-2") << "no suffix for a negative exponent";
  // The list has one entry per factor of a thousand: exponent 6 selects entry 2, while exponent 9
  // would need entry 3 and falls back to the exponent form.
  const std::vector<std::string> units = {"", "k", "m"};
  EXPECT_EQ(IF(2.0f, 6).ToString(units), "2.0m");
  EXPECT_EQ(IF(2.0f, 9).ToString(units), "2.0e9");
}

TEST(InfiniteFloatTest, IntegerSuffixTexts) {
  struct Case {
    IF v;
    const char* text;
  };
  const Case cases[] = {
      {IF(5.0f), "5"},   {IF(999.0f), "999"},        {IF(999.96f), "1,000"},  // cut to 999.9, then rounded
      {IF(5.0f, -2), "0"}, {IF(1.0f, 3), "1.0K"},   {IF(2.5f), "3"},
  };
  // Numbers below a thousand lose their decimals, with 2.5 rounding up to 3, but suffixed ones
  // keep one, as in 1.0K.
  for (const Case& c : cases) EXPECT_EQ(c.v.ToStringInt(), c.text) << c.v.Value() << "e" << c.v.Index();
  EXPECT_EQ(IF(1.5f, 3).ToStringInt(1, 6), "1,500");
}

TEST(InfiniteFloatTest, NumeralTextsAtGroupBoundaries) {
  struct Case {
    IF v;
    const char* text;
    const char* integer;
  };
  const Case cases[] = {
      {IF(5.0f), "5.0", "5"},
      {IF(1.234f, 3), "1234.0", "1234"},
      {IF(9.999f, 3), "9999.0", "9999"},
      {IF(10.0f, 3), "1.0万", "1.0万"},
      {IF(123.456f, 3), "12.3万", "12.3万"},
      {IF(1.0f, 9), "10.0億", "10.0億"},
      {IF(1.0f, 12), "1.0兆", "1.0兆"},
      {IF(1.0f, 48), "1.0極", "1.0極"},
      {IF(1.0f, 51), "1000.0極", "1000.0極"},
      {IF(10.0f, 51), "1.00極+1", "1.00極+1"},
      {IF::CreateInstance(5.0f, -2), "5.0極+-2", "0"},
  };
  // Units here advance by 10^4 while exponents advance by three, so the mantissa is shifted to
  // fit: 123.456e3 is 12.3456 times 10^4 and is cut to 12.3. Below 10^4 the number stands without
  // a unit or digit grouping.
  for (const Case& c : cases) {
    EXPECT_EQ(c.v.ToChineseNumerals(), c.text) << c.v.Value() << "e" << c.v.Index();
    EXPECT_EQ(c.v.ToChineseNumeralsInt(), c.integer) << c.v.Value() << "e" << c.v.Index();
  }
  // With three entries, 10^6 falls in group 1 and shows as 100 x, but 10^12 is group 3, past the
  // end, and takes the overflow text with 12 - 51 = -39.
  const std::vector<std::string> units = {"", "x", "y"};
  EXPECT_EQ(IF(1.0f, 6).ToChineseNumerals(units, "z"), "100.0x");
  EXPECT_EQ(IF(1.0f, 12).ToChineseNumerals(units, "z"), "1.00z+-39") << "the overflow offset stays 51";
  EXPECT_EQ(IF(5.0f, -1).ToChineseNumeralsInt(units, "z"), "0");
}

TEST(InfiniteFloatTest, ConstantsAndReset) {
  ExpectIF(IF::Zero, 0.0f, 0);
  ExpectIF(IF::One, 1.0f, 0);
  IF v(5.0f, 9);
  v.Reset();
  EXPECT_TRUE(v == IF::Zero);
  // The list sizes fix where suffixes run out: the last of 6 entries stands for 10^(5*3) = 10^15,
  // the last of 13 for 10^(12*4) = 10^48. Changing a list moves the boundaries that the text tests
  // expect.
  EXPECT_EQ(IF::unit.size(), 6u);
  EXPECT_EQ(IF::unitC.size(), 13u);
  EXPECT_EQ(IF::unitC.back(), "極");
}
