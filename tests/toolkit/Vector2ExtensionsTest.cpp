/*
 * Checks the 2D vector helpers: signed angles, rotations, random rotations, products, distance
 * tests and component edits. Two opposite sign conventions meet here, since target angles count
 * clockwise as positive while rotations turn counter-clockwise for positive degrees. Several tests
 * use one helper to measure another, so a sign change in either shows up.
 */
#include "game/toolkit/Vector2Extensions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/toolkit/PlatformRandom.h"

using V2 = Vector2Extensions;

TEST(Vector2ExtensionsTest, TargetAngleIsPositiveClockwise) {
  struct Case {
    Vector2 from, to;
    float expected;
  };
  const Case cases[] = {
      {{1, 0}, {0, 1}, -90.0f},   {{1, 0}, {0, -1}, 90.0f},  {{0, 1}, {1, 0}, 90.0f},
      {{0, 1}, {-1, 0}, -90.0f},  {{1, 0}, {1, 1}, -45.0f},  {{1, 0}, {1, -1}, 45.0f},
      {{3, 0}, {0, 0.5f}, -90.0f},  // lengths do not matter
      {{1, 0}, {1, 0}, 0.0f},     {{0, 0}, {1, 0}, 0.0f},    {{1, 0}, {0, 0}, 0.0f},
      {{1e-6f, 0}, {0, 1}, 0.0f},  // at or below 1e-5 counts as zero
  };
  for (const Case& c : cases)
    EXPECT_NEAR(V2::TargetAngle(c.from, c.to), c.expected, 1e-4f) << c.from << " -> " << c.to;
}

// For opposite vectors the cross product is zero, and atan2 takes the sign of the half turn from
// the sign of that zero. Reordering the terms of the cross product can therefore flip the result
// between 180 and -180.
TEST(Vector2ExtensionsTest, OppositeVectorsGiveHalfATurnWithTheSignOfTheZeroCross) {
  // cross = t.x*v.y - t.y*v.x: (-1,0) against (1,0) gives -0 * ... = +0 or -0.
  const float a = V2::TargetAngle({1, 0}, {-1, 0});
  const float b = V2::TargetAngle({0, 1}, {0, -1});
  EXPECT_FLOAT_EQ(std::fabs(a), 180.0f);
  EXPECT_FLOAT_EQ(std::fabs(b), 180.0f);
  // t=(-1,0), v=(1,0): -1*0 - 0*1 = -0 - 0 = -0 -> atan2(-0, -1) = -pi.
  EXPECT_FLOAT_EQ(a, -180.0f);
  // t=(0,-1), v=(0,1): 0*1 - (-1)*0 = 0 + 0 = +0 -> +pi.
  EXPECT_FLOAT_EQ(b, 180.0f);
}

// The arguments are position, forward direction and target. From (5, 5) to (5, 6) the offset is
// (0, 1), which lies counter-clockwise of (1, 0) and so gives -90.
TEST(Vector2ExtensionsTest, ForwardToTargetPositionAngleMeasuresFromThePosition) {
  EXPECT_NEAR(V2::ForwardToTargetPositionAngle({5, 5}, {1, 0}, {5, 6}), -90.0f, 1e-4f);
  EXPECT_NEAR(V2::ForwardToTargetPositionAngle({5, 5}, {1, 0}, {5, 4}), 90.0f, 1e-4f);
}

TEST(Vector2ExtensionsTest, RotationIsCounterClockwise) {
  struct Case {
    Vector2 v;
    float deg;
    Vector2 expected;
  };
  const Case cases[] = {{{1, 0}, 90, {0, 1}}, {{1, 0}, -90, {0, -1}}, {{0, 2}, 90, {-2, 0}}, {{1, 1}, 180, {-1, -1}}};
  for (const Case& c : cases) {
    const Vector2 r = V2::RotateDeg(c.v, c.deg);
    EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
    // The factor is pi / 180, so both variants get the same angle and must agree closely.
    const Vector2 q = V2::RotateRad(c.v, c.deg * 0.017453292f);
    EXPECT_NEAR(q.x, r.x, 1e-6f);
    EXPECT_NEAR(q.y, r.y, 1e-6f);
  }
  // Rotating turns the target angle the other way: the angle is clockwise.
  EXPECT_NEAR(V2::TargetAngle({1, 0}, V2::RotateDeg({1, 0}, 30)), -30.0f, 1e-4f);
}

// The fixed seed makes the sequence repeatable, so the spread checks after the loop cannot fail by
// chance from run to run.
TEST(Vector2ExtensionsTest, RandomRotationStaysWithinItsBound) {
  PlatformRandom::InitState(11);
  float lo = 0, hi = 0;
  for (int i = 0; i < 2000; ++i) {
    // Measuring from the unrotated vector recovers the drawn angle with its sign reversed; the
    // bound is symmetric, so the reversal does not matter.
    const float a = V2::TargetAngle({1, 0}, V2::RandomRotateDeg({1, 0}, 20));
    EXPECT_LE(std::fabs(a), 20.0f + 1e-3f);
    lo = std::fmin(lo, a);
    hi = std::fmax(hi, a);
  }
  EXPECT_LT(lo, -15.0f) << "both directions are drawn";
  EXPECT_GT(hi, 15.0f);
  // A rotation must keep the length, whatever angle was drawn.
  const Vector2 r = V2::RandomRotateRad({0, 3}, 0.5f);
  EXPECT_NEAR(r.magnitude(), 3.0f, 1e-5f);
}

TEST(Vector2ExtensionsTest, ProductsAndNearness) {
  // 1 * 4 - 2 * 3 = -2; swapping the arguments would give +2.
  EXPECT_EQ(V2::Cross({1, 2}, {3, 4}), -2.0f);
  EXPECT_EQ(V2::Dot({1, 2}, {3, 4}), 11.0f);
  EXPECT_EQ(V2::MagnitudeNotSqrt({3, 4}), 25.0f);
  EXPECT_TRUE(V2::NearCheck({0, 0}, {3, 4}, 5.0f)) << "the bound itself counts as near";
  EXPECT_FALSE(V2::NearCheck({0, 0}, {3, 4}, 4.999f));
}

// The source vector is const and shared by every row, so each helper has to return a changed copy.
// The values are small whole numbers that floats hold exactly, which allows comparison without a
// tolerance.
TEST(Vector2ExtensionsTest, ComponentHelpers) {
  const Vector2 v{2, 3};
  struct Case {
    Vector2 got, expected;
  };
  const Case cases[] = {
      {V2::SetX(v, 9), {9, 3}},      {V2::SetY(v, 9), {2, 9}},      {V2::Set(v, 7), {7, 7}},
      {V2::AddX(v, 1), {3, 3}},      {V2::AddY(v, 1), {2, 4}},      {V2::Add(v, 1), {3, 4}},
      {V2::MulX(v, 2), {4, 3}},      {V2::MulY(v, 2), {2, 6}},      {V2::Mul(v, 2.0f), {4, 6}},
      {V2::Mul(v, {2, 3}), {4, 9}},  {V2::Div(v, {2, 3}), {1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.got;
  const Vector3 xz = V2::ToVector3XZ(v);
  EXPECT_EQ(xz.x, 2);
  EXPECT_EQ(xz.y, 0);
  EXPECT_EQ(xz.z, 3);
}
