/*
 * Checks easing functions, decimal flooring and the conversion of seconds into text. The easings
 * share one table for their general shape and a second for single values, followed by tests of the
 * midpoint and of inputs outside 0 to 1. The text tests cover fixed layouts, layouts with
 * caller-supplied unit names and Japanese units, then the limits of the range and negative input.
 */
#include "game/toolkit/FloatExtentions.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {
using FE = FloatExtentions;

struct Easing {
  const char* name;
  float (*f)(float);
  bool inOut;
};

// A row added here gets the end point and monotonicity checks without further code; the flag adds
// the midpoint check, which holds for curves made of two mirrored halves.
const Easing kEasings[] = {
    {"InQuadratic", &FE::EaseInQuadratic, false},     {"OutQuadratic", &FE::EaseOutQuadratic, false},
    {"InOutQuadratic", &FE::EaseInOutQuadratic, true}, {"InCubic", &FE::EaseInCubic, false},
    {"OutCubic", &FE::EaseOutCubic, false},           {"InOutCubic", &FE::EaseInOutCubic, true},
    {"InQuartic", &FE::EaseInQuartic, false},         {"OutQuartic", &FE::EaseOutQuartic, false},
    {"InOutQuartic", &FE::EaseInOutQuartic, true},     {"InQuintic", &FE::EaseInQuintic, false},
    {"OutQuintic", &FE::EaseOutQuintic, false},       {"InOutQuintic", &FE::EaseInOutQuintic, true},
    {"InSinusoidal", &FE::EaseInSinusoidal, false},   {"OutSinusoidal", &FE::EaseOutSinusoidal, false},
    {"InOutSinusoidal", &FE::EaseInOutSinusoidal, true}, {"InCircular", &FE::EaseInCircular, false},
    {"OutCircular", &FE::EaseOutCircular, false},     {"InOutCircular", &FE::EaseInOutCircular, true},
};

TEST(FloatExtentionsTest, EveryEasingRunsFromZeroToOne) {
  for (const auto& e : kEasings) {
    EXPECT_NEAR(e.f(0.0f), 0.0f, 1e-6f) << e.name;
    EXPECT_NEAR(e.f(1.0f), 1.0f, 1e-6f) << e.name;
    if (e.inOut) {
      EXPECT_NEAR(e.f(0.5f), 0.5f, 1e-6f) << e.name;
    }
    float previous = e.f(0.0f);
    for (int i = 1; i <= 100; ++i) {
      const float v = e.f(i / 100.0f);
      // The slack lets a last-bit dip pass, which float rounding can cause where a curve is nearly
      // flat.
      EXPECT_GE(v, previous - 1e-6f) << e.name << " at " << i / 100.0f;
      previous = v;
    }
  }
}

TEST(FloatExtentionsTest, EasingValuesInsideTheRange) {
  struct Case {
    float (*f)(float);
    float t, expected;
  } cases[] = {
      {&FE::EaseInQuadratic, 0.5f, 0.25f},
      {&FE::EaseOutQuadratic, 0.5f, 0.75f},
      {&FE::EaseInOutQuadratic, 0.25f, 0.125f},
      {&FE::EaseInOutQuadratic, 0.75f, 0.875f},
      {&FE::EaseInCubic, 0.5f, 0.125f},
      {&FE::EaseOutCubic, 0.5f, 0.875f},
      {&FE::EaseInOutCubic, 0.25f, 0.0625f},
      {&FE::EaseInOutCubic, 0.75f, 0.9375f},
      {&FE::EaseInQuartic, 0.5f, 0.0625f},
      {&FE::EaseOutQuartic, 0.5f, 0.9375f},
      {&FE::EaseInOutQuartic, 0.75f, 0.96875f},
      {&FE::EaseInQuintic, 0.5f, 0.03125f},
      {&FE::EaseOutQuintic, 0.5f, 0.96875f},
      {&FE::EaseInOutQuintic, 0.25f, 0.015625f},
      {&FE::EaseInSinusoidal, 0.5f, 1.0f - std::sqrt(0.5f)},
      {&FE::EaseOutSinusoidal, 0.5f, std::sqrt(0.5f)},
      {&FE::EaseInOutSinusoidal, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
      {&FE::EaseInCircular, 0.6f, 0.2f},
      {&FE::EaseOutCircular, 0.4f, 0.8f},
      {&FE::EaseInOutCircular, 0.3f, 0.1f},
      {&FE::EaseInOutCircular, 0.7f, 0.9f},
  };
  // The circular rows use 0.6 and 0.8 so that the root comes out even: easing in at 0.6 gives 1 -
  // sqrt(1 - 0.36) = 0.2. The in-out form doubles t and halves the result, so 0.3 gives 0.1.
  for (const auto& c : cases) EXPECT_NEAR(c.f(c.t), c.expected, 2e-6f) << c.t;
}

TEST(FloatExtentionsTest, SecondHalfStartsAtOneHalfInclusive) {
  // At t = 0.5 both halves meet; the second branch's formula must give exactly 0.5.
  EXPECT_EQ(FE::EaseInOutQuadratic(0.5f), 0.5f);
  EXPECT_EQ(FE::EaseInOutCubic(0.5f), 0.5f);
  EXPECT_EQ(FE::EaseInOutQuartic(0.5f), 0.5f);
  EXPECT_EQ(FE::EaseInOutQuintic(0.5f), 0.5f);
  EXPECT_EQ(FE::EaseInOutCircular(0.5f), 0.5f);
}

TEST(FloatExtentionsTest, NothingIsClamped) {
  EXPECT_FLOAT_EQ(FE::EaseInQuadratic(2.0f), 4.0f);
  // The curve is 1 + (t - 1)^3, which gives 2 at t = 2.
  EXPECT_FLOAT_EQ(FE::EaseOutCubic(2.0f), 2.0f);
  EXPECT_FLOAT_EQ(FE::EaseInCubic(-1.0f), -1.0f);
  EXPECT_FLOAT_EQ(FE::EaseInOutQuadratic(1.5f), 0.5f);  // the second half's parabola turns back
  // Outside the unit range the circle's root turns negative: 1 - 1.5 * 1.5 = -1.25, hence NaN.
  // Easing out at -0.5 reaches the same root through t - 1.
  EXPECT_TRUE(std::isnan(FE::EaseInCircular(1.5f)));
  EXPECT_TRUE(std::isnan(FE::EaseOutCircular(-0.5f)));
  EXPECT_TRUE(std::isnan(FE::EaseInOutQuadratic(NAN)));
}

TEST(FloatExtentionsTest, Epsilon) {
  EXPECT_GT(FE::Epsilon, FLT_EPSILON);
  // Epsilon is one representable step above FLT_EPSILON, so a difference of exactly FLT_EPSILON
  // still compares as less than it.
  EXPECT_EQ(FE::Epsilon, std::nextafter(FLT_EPSILON, 1.0f));
  EXPECT_NEAR(FE::Epsilon, 1.1920930e-07f, 1e-13f);
}

TEST(FloatExtentionsTest, Floor) {
  struct Case {
    float f;
    unsigned digits;
    float expected;
  } cases[] = {
      {3.7f, 0, 3.0f},    {-3.2f, 0, -4.0f},      {3.14159f, 2, 3.14f}, {-1.234f, 1, -1.3f},
      {2.5f, 3, 2.5f},    {123.456f, 1, 123.4f},  {0.0f, 4, 0.0f},
  };
  // Flooring goes towards negative infinity: -1.234 with one digit becomes -12.34, then -13, then
  // -1.3, where cutting the digits off would give -1.2.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(FE::Floor(c.f, c.digits), c.expected) << c.f << " " << c.digits;
  // The product is rounded to float before the floor: 0.29f * 100 is 28.99999917
  // in double but exactly 29 in float.
  EXPECT_EQ(FE::Floor(0.29f, 2), 29.0f * 0.01f);
}

TEST(FloatExtentionsTest, TimeAndTimerStrings) {
  struct Case {
    float f;
    const char* time;
    const char* timer;
  } cases[] = {
      {0.0f, "00'00\"000", "00"},
      {5.0f, "00'05\"000", "05"},
      {65.5f, "01'05\"500", "01:05"},
      {65.0f, "01'05\"000", "01:05"},
      {3725.25f, "01:02'05\"250", "01:02:05"},
      {3725.0f, "01:02'05\"000", "01:02:05"},
      {59.9996f, "01'00\"000", "01:00"},         // rounded to whole ms first
      {0.0625f, "00'00\"063", "00"},             // 62.5 ms exactly: half away from zero
      {90061.0f, "01:01'01\"000", "01:01:01"},   // one day, one hour: days are dropped
  };
  // The same input goes to both formats. The time string has minutes, seconds and milliseconds at
  // least; the timer drops the milliseconds and, below a minute, the minutes too. Hours appear in
  // either one when they are not zero.
  for (const auto& c : cases) {
    EXPECT_EQ(FE::ToTimeString(c.f), c.time) << c.f;
    EXPECT_EQ(FE::ToTimerString(c.f), c.timer) << c.f;
  }
}

TEST(FloatExtentionsTest, TimeStringWithUnits) {
  struct Case {
    float f;
    bool isFull;
    const char* expected;
  } cases[] = {
      {3725.0f, false, "1h02m05s"}, {3600.0f, false, "1h"},       {3600.0f, true, "1h00m00s"},
      {0.0f, false, "0s"},          {0.0f, true, "0s"},           {45.0f, false, "45s"},
      {60.0f, false, "1m"},         {90061.0f, false, "1d01h01m01s"}, {86400.0f, false, "1d"},
      {86400.0f, true, "1d00h00m00s"}, {86405.0f, false, "1d05s"},
  };
  // Without isFull, zero units are left out even between others, so 86405 s reads 1d05s. With it,
  // units below the largest one present are written as 00. The leading unit has no padding, later
  // ones have two digits, and zero seconds still gives 0s.
  for (const auto& c : cases) EXPECT_EQ(FE::ToTimeString(c.f, "s", "m", "h", "d", c.isFull), c.expected) << c.f;
}

TEST(FloatExtentionsTest, EmptyUnitsFoldIntoTheNextSmaller) {
  // 90061 s is one day, one hour, one minute and one second; with no day name the day becomes 24
  // more hours, giving 25h.
  EXPECT_EQ(FE::ToTimeString(90061.0f, "s", "m", "h"), "25h01m01s");  // no day text
  EXPECT_EQ(FE::ToTimeString(3725.0f, "s", "m"), "62m05s");
  EXPECT_EQ(FE::ToTimeString(3725.0f, "s"), "3725s");
  EXPECT_EQ(FE::ToTimeString(3725.0f, "", "m", "h"), "1h02m") << "no seconds text: they are left off";
  // Whole weeks of minutes still fit.
  EXPECT_EQ(FE::ToTimeString(8640000.0f, "s"), "8640000s");
}

TEST(FloatExtentionsTest, JapaneseUnits) {
  EXPECT_EQ(FE::ToTimeStringJ(3725.0f), "1時間02分05秒");
  EXPECT_EQ(FE::ToTimeStringJ(3600.0f), "1時間");
  EXPECT_EQ(FE::ToTimeStringJ(3600.0f, true), "1時間00分00秒");
  EXPECT_EQ(FE::ToTimeStringJ(0.0f), "0秒");
  EXPECT_EQ(FE::ToTimeStringJ(59.9996f, false), "1分");
  EXPECT_EQ(FE::ToTimeStringJ(172800.0f + 5.0f), "2日05秒");
  // The extra second is added before the split into units, so 59 carries into a full minute,
  // unlike the 60s that the unit-name timer gives.
  EXPECT_EQ(FE::ToTimerStringJ(59.0f), "1分00秒") << "f + 1, in full";
  EXPECT_EQ(FE::ToTimerStringJ(0.0f), "1秒");
}

TEST(FloatExtentionsTest, TimerStringWithUnits) {
  struct Case {
    float f;
    bool isFull;
    const char* expected;
  } cases[] = {
      {2 * 86400.0f + 5 * 3600.0f, false, "3d"},  // only the largest unit, plus one
      {5 * 3600.0f + 30.0f, false, "6h"},
      {125.0f, false, "3m"},
      {59.0f, false, "60s"},
      {0.0f, false, "1s"},
      {125.0f, true, "2m06s"},  // in full the seconds are written plus one
      {3600.0f, true, "1h00m01s"},
      {9.0f, true, "10s"},
  };
  // The short form cuts to the largest unit and adds one to it: 125 s is 2 whole minutes, shown as
  // 3m. The sum is not carried, so 59 s reads 60s rather than 1m.
  for (const auto& c : cases) EXPECT_EQ(FE::ToTimerString(c.f, "s", "m", "h", "d", c.isFull), c.expected) << c.f;
  EXPECT_EQ(FE::ToTimerString(125.0f, "s", "m"), "2m06s") << "isFull is true by default";
}

TEST(FloatExtentionsTest, ValuesWithoutATimeSpanThrowInsteadOfOverflowing) {
  // Converting a float that is too large, infinite or NaN to an integer is undefined in C++, so
  // the range has to be checked before the conversion.
  for (float f : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                  std::numeric_limits<float>::quiet_NaN(), FLT_MAX, 1e15f}) {
    EXPECT_THROW(FE::ToTimeString(f), std::out_of_range) << f;
    EXPECT_THROW(FE::ToTimerString(f), std::out_of_range) << f;
    EXPECT_THROW(FE::ToTimeStringJ(f), std::out_of_range) << f;
  }
  // The accepted range ends between 9e11 and 1e15 seconds. That agrees with a signed 64-bit count
  // of 100 ns ticks, which runs out near 9.22e11 seconds.
  EXPECT_NO_THROW(FE::ToTimeStringJ(9e11f));  // about 28,000 years: still a span
}

TEST(FloatExtentionsTest, NegativeValuesCarryTheirSignInEveryComponent) {
  // -65.5 s splits into -1 minute, -5 seconds and -500 ms, and the zero padding follows the minus
  // sign in each part.
  EXPECT_EQ(FE::ToTimeString(-65.5f), "-01'-05\"-500");
  EXPECT_EQ(FE::ToTimerString(-5.0f), "-05");
}

}  // namespace
