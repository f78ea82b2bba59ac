/*
 * Checks the shared rising and falling smooth curves and the bounds taken from a curve's keys. The
 * smooth curves are compared with their formula inside 0 to 1, with their end values outside it,
 * and by address; the bounds are run on small hand-made curves.
 */
#include "game/toolkit/CurveExtensions.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

TEST(CurveExtensionsTest, SmoothCurvesAreTheFlatEndedCubic) {
  for (int i = 0; i <= 64; ++i) {
    const float u = i / 64.0f;
    // This cubic has zero slope at both ends; at u = 0.25 it gives 0.1875 - 0.03125 = 0.15625.
    const float s = 3 * u * u - 2 * u * u * u;
    EXPECT_NEAR(CurveExtensions::Smooth01().Evaluate(u), s, 1e-6f) << u;
    EXPECT_NEAR(CurveExtensions::Smooth10().Evaluate(u), 1.0f - s, 1e-6f) << u;
  }
  EXPECT_EQ(CurveExtensions::Smooth01().Evaluate(0.0f), 0.0f);
  EXPECT_EQ(CurveExtensions::Smooth01().Evaluate(1.0f), 1.0f);
  EXPECT_EQ(CurveExtensions::Smooth01().Evaluate(0.5f), 0.5f);
  EXPECT_EQ(CurveExtensions::Smooth10().Evaluate(0.0f), 1.0f);
  EXPECT_EQ(CurveExtensions::Smooth10().Evaluate(1.0f), 0.0f);
}

TEST(CurveExtensionsTest, SmoothCurvesHoldTheirEndsOutside) {
  for (float u : {-5.0f, -0.001f}) {
    EXPECT_EQ(CurveExtensions::Smooth01().Evaluate(u), 0.0f) << u;
    EXPECT_EQ(CurveExtensions::Smooth10().Evaluate(u), 1.0f) << u;
  }
  for (float u : {1.001f, 7.0f}) {
    EXPECT_EQ(CurveExtensions::Smooth01().Evaluate(u), 1.0f) << u;
    EXPECT_EQ(CurveExtensions::Smooth10().Evaluate(u), 0.0f) << u;
  }
}

TEST(CurveExtensionsTest, SmoothCurvesAreShared) {
  EXPECT_EQ(&CurveExtensions::Smooth01(), &CurveExtensions::Smooth01());
  EXPECT_EQ(&CurveExtensions::Smooth10(), &CurveExtensions::Smooth10());
}

TEST(CurveExtensionsTest, MaxAndMinLookAtKeyValuesOnly) {
  struct Case {
    AnimationCurve curve;
    float max, min;
  } cases[] = {
      {AnimationCurve({{0, 0.2f, 0, 0}, {0.5f, 3.0f, 0, 0}, {1, -1.5f, 0, 0}}), 3.0f, -1.5f},
      {AnimationCurve({{0, -2.0f, 0, 0}, {1, -0.5f, 0, 0}}), 0.0f, -2.0f},  // the max starts from 0
      {AnimationCurve({{0, 4.0f, 0, 0}}), 4.0f, 4.0f},
      {AnimationCurve(), 0.0f, FLT_MAX},  // no keys
      // Steep tangents overshoot between the keys; only the keys count.
      {AnimationCurve({{0, 0.0f, 0, 20.0f}, {1, 1.0f, 20.0f, 0}}), 1.0f, 0.0f},
  };
  // The two searches start differently, at 0 for the maximum and FLT_MAX for the minimum, so an
  // empty curve reports a minimum above its maximum.
  for (const auto& c : cases) {
    EXPECT_EQ(CurveExtensions::GetMax(c.curve), c.max);
    EXPECT_EQ(CurveExtensions::GetMin(c.curve), c.min);
  }
  // Index 4 is the steep row, so a row inserted before it would select another curve. By the
  // Hermite formula its value at 0.25 is about 2.03, well above the largest key.
  const AnimationCurve& overshoot = cases[4].curve;
  EXPECT_GT(overshoot.Evaluate(0.25f), 1.0f) << "the overshoot the key bounds ignore";
}

}  // namespace
