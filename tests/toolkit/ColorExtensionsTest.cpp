/*
 * Checks that colours become six-digit hex codes and that component arithmetic stays within 0 to
 * 1. Both tests build a table of inputs or results beside the expected values and stream the
 * colour when a row fails.
 */
#include "game/toolkit/ColorExtensions.h"

#include <gtest/gtest.h>

#include <limits>

using CE = ColorExtensions;

TEST(ColorExtensionsTest, ColorCodeRoundsHalvesToEvenAndDropsAlpha) {
  struct Case {
    Color c;
    const char* code;
  };
  const Case cases[] = {
      {{1, 0.5f, 0, 0.2f}, "#FF8000"},               // 127.5 rounds to 128
      {{0, 0, 0, 1}, "#000000"},
      {{1, 1, 1, 0}, "#FFFFFF"},
      {{2, -1, 0.0039215689f, 1}, "#FF0001"},         // clamped; 1/255 gives 01
      {{0.25f, 0.75f, 0.1f, 1}, "#40BF1A"},           // 63.75, 191.25, 25.5
      {{std::numeric_limits<float>::quiet_NaN(), 0, 0, 1}, "#000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(CE::ToColorCode(c.c), c.code) << c.c;
}

TEST(ColorExtensionsTest, ArithmeticClampsEveryComponent) {
  const Color c{0.8f, 0.5f, 0.2f, 0.6f};
  // One call reaches both limits: red 0.8 + 0.5 = 1.3 is cut to 1, and blue 0.2 - 0.5 = -0.3 is
  // raised to 0, while green and alpha stay inside.
  EXPECT_EQ(CE::Add(c, {0.5f, 0.1f, -0.5f, 0.1f}), (Color{1, 0.6f, 0, 0.7f}));
  struct Case {
    Color got, expected;
  };
  const Case cases[] = {
      {CE::AddR(c, 0.5f), {1, 0.5f, 0.2f, 0.6f}},  {CE::AddG(c, -1), {0.8f, 0, 0.2f, 0.6f}},
      {CE::AddB(c, 0.1f), {0.8f, 0.5f, 0.3f, 0.6f}}, {CE::AddA(c, 1), {0.8f, 0.5f, 0.2f, 1}},
      {CE::SetR(c, 3), {1, 0.5f, 0.2f, 0.6f}},      {CE::SetG(c, -3), {0.8f, 0, 0.2f, 0.6f}},
      {CE::SetB(c, 0.9f), {0.8f, 0.5f, 0.9f, 0.6f}}, {CE::SetA(c, 0), {0.8f, 0.5f, 0.2f, 0}},
  };
  for (const Case& k : cases) EXPECT_EQ(k.got, k.expected) << k.got;
  EXPECT_EQ(CE::invisibleWhite, (Color{1, 1, 1, 0}));
}
