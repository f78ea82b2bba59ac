/*
 * Checks the 3D vector helpers: rounding, choice by length, distance tests, NaN repair, axis
 * rotations, ground-plane angles, random cone directions and component edits. Results that involve
 * trigonometry are compared within a tolerance, while simple arithmetic is compared exactly.
 */
#include "game/toolkit/Vector3Extensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Quaternion.h"
#include "game/toolkit/PlatformRandom.h"

using V3 = Vector3Extensions;

namespace {
// Compares per component, so a failure names the axis that is off. A tolerance of 0 demands equal
// values but still accepts -0 for +0, and a NaN component fails at any tolerance.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, tol) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, tol) << a << " vs " << b;
}
}  // namespace

TEST(Vector3ExtensionsTest, RoundSendsHalvesToEven) {
  struct Case {
    Vector3 p, q, expected;
  };
  // In the last row the sums are about 1.5, 1.6 and 2.5, giving 2, 2 and 2. Rounding p and q
  // separately would give 1 + 0 = 1 for x.
  const Case cases[] = {
      {{0.5f, 1.5f, 2.5f}, {0, 0, 0}, {0, 2, 2}},
      {{-0.5f, -1.5f, 0.49f}, {0, 0, 0}, {-0.0f, -2, 0}},
      {{1.2f, 1.0f, 3.0f}, {0.3f, 0.6f, -0.5f}, {2, 2, 2}},  // the sum is rounded
  };
  for (const Case& c : cases) ExpectNear(V3::Round(c.p, c.q), c.expected, 0.0f);
}

// The squared lengths are 9 for a, 16 for b and 9 for c, so a and c form the tie.
TEST(Vector3ExtensionsTest, MinAndMaxCompareSquaredLengthsStrictly) {
  const Vector3 a{3, 0, 0}, b{0, 0, 4}, c{0, -3, 0};
  EXPECT_EQ(V3::Min(a, b), a);
  EXPECT_EQ(V3::Max(a, b), b);
  // Equal lengths: q wins both ways.
  EXPECT_EQ(V3::Min(a, c), c);
  EXPECT_EQ(V3::Max(a, c), c);
}

// The points are exactly 5 apart. The four-argument form takes a lower and an upper bound, and 5
// to 5 still accepts. The per-axis forms look at one component: x differs by 3 and passes, y
// differs by 4 and fails.
TEST(Vector3ExtensionsTest, NearChecksIncludeTheirBounds) {
  const Vector3 o{0, 0, 0}, p{3, 4, 0};
  EXPECT_TRUE(V3::NearCheck(o, p, 5));
  EXPECT_FALSE(V3::NearCheck(o, p, 4.99f));
  EXPECT_TRUE(V3::NearCheck(o, p, 5, 5));
  EXPECT_FALSE(V3::NearCheck(o, p, 5.01f, 6));
  EXPECT_TRUE(V3::NearCheckX(o, p, 3));
  EXPECT_FALSE(V3::NearCheckY(o, p, 3));
  EXPECT_TRUE(V3::NearCheckZ(o, p, 0));
  EXPECT_TRUE(V3::NearCheckX(o, {-3, 0, 0}, 3)) << "the difference's sign does not matter";
}

// Infinity is not NaN and must come through unchanged, so a general test for finite values would
// be too broad here.
TEST(Vector3ExtensionsTest, FixIfNaNZeroesOnlyTheNaNs) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Vector3 v = V3::FixIfNaN({nan, 2, nan});
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 2);
  EXPECT_EQ(v.z, 0);
  EXPECT_EQ(V3::FixIfNaN({std::numeric_limits<float>::infinity(), 1, 1}).x, std::numeric_limits<float>::infinity());
}

// Positive angles turn y towards z about the x axis, z towards x about the y axis, and x towards y
// about the z axis. The component along the axis stays as it was, like the 5 in the half turn
// about z.
TEST(Vector3ExtensionsTest, AxisRotationsFollowTheirFormulas) {
  struct Case {
    Vector3 got, expected;
  };
  const Case cases[] = {
      {V3::RotateXDeg({0, 1, 0}, 90), {0, 0, 1}}, {V3::RotateXDeg({0, 0, 1}, 90), {0, -1, 0}},
      {V3::RotateYDeg({1, 0, 0}, 90), {0, 0, -1}}, {V3::RotateYDeg({0, 0, 1}, 90), {1, 0, 0}},
      {V3::RotateZDeg({1, 0, 0}, 90), {0, 1, 0}}, {V3::RotateZDeg({1, 0, 5}, 180), {-1, 0, 5}},
      {V3::RotateZRad({0, 1, 0}, 1.5707964f), {-1, 0, 0}},
  };
  for (const Case& c : cases) ExpectNear(c.got, c.expected);
}

// The second argument holds the angles by axis as (x, y, z), which is not the order in which they
// are applied.
TEST(Vector3ExtensionsTest, RotateAppliesZThenXThenY) {
  // (1,0,0) about z by 90 -> (0,1,0); about x by 90 -> (0,0,1); about y by 90 -> (1,0,0).
  ExpectNear(V3::Rotate({1, 0, 0}, {90, 90, 90}), {1, 0, 0});
  // Another order would give another answer: x first leaves (1,0,0), z makes (0,1,0).
  ExpectNear(V3::Rotate({1, 0, 0}, {90, 0, 90}), {0, 0, 1});
}

// The height of 5 is ignored. In the last case the offset is (0, 0, 2), and turning from +x to +z
// counts as -90, while +z to +x counts as +90.
TEST(Vector3ExtensionsTest, XZAnglesProjectOnTheGroundPlane) {
  EXPECT_NEAR(V3::ForwardToVectorXZAngle(Vector3{0, 0, 1}, {1, 5, 0}), 90.0f, 1e-4f);
  EXPECT_NEAR(V3::ForwardToVectorXZAngle(Vector2{0, 1}, {1, 5, 0}), 90.0f, 1e-4f) << "2D (x, y) stands for (x, z)";
  EXPECT_NEAR(V3::ForwardToTargetPositionXZAngle({1, 0, 1}, Vector3{1, 0, 0}, {1, 0, 3}), -90.0f, 1e-4f);
}

// The seed fixes the 1000 draws. Each must stay within 30 degrees and keep unit length, and the
// widest must pass 25, so a helper that hardly tilts the vector would fail too.
TEST(Vector3ExtensionsTest, RandomInsideConeStaysWithinTheCone) {
  PlatformRandom::InitState(21);
  const Vector3 axis{0, 0, 1};
  float widest = 0;
  for (int i = 0; i < 1000; ++i) {
    // Tilt about up (y), then spin about forward (z): the angle from forward is the tilt.
    const Vector3 v = V3::RandomInsideCone(axis, Vector3::up(), axis, 30.0f);
    const float angle = Vector3::Angle(axis, v);
    EXPECT_LE(angle, 30.0f + 1e-2f);
    EXPECT_NEAR(v.magnitude(), 1.0f, 1e-5f);
    widest = std::fmax(widest, angle);
  }
  EXPECT_GT(widest, 25.0f);
}

// Center is the midpoint: (1, 2, 3) and (3, 4, 5) give (2, 3, 4). ToVector2 drops z, whereas
// ToVector2XZ drops y and moves z into its place. The squared length is 1 + 4 + 9 = 14.
TEST(Vector3ExtensionsTest, ComponentHelpersAndConstants) {
  const Vector3 v{1, 2, 3};
  struct Case {
    Vector3 got, expected;
  };
  const Case cases[] = {
      {V3::SetX(v, 0), {0, 2, 3}}, {V3::SetY(v, 0), {1, 0, 3}}, {V3::SetZ(v, 0), {1, 2, 0}},
      {V3::AddX(v, 1), {2, 2, 3}}, {V3::AddY(v, 1), {1, 3, 3}}, {V3::AddZ(v, 1), {1, 2, 4}},
      {V3::MulX(v, 2), {2, 2, 3}}, {V3::MulY(v, 2), {1, 4, 3}}, {V3::MulZ(v, 2), {1, 2, 6}},
      {V3::Mul(v, {2, 2, 2}), {2, 4, 6}}, {V3::Div(v, {1, 2, 3}), {1, 1, 1}},
      {V3::Center(v, {3, 4, 5}), {2, 3, 4}},
  };
  for (const Case& c : cases) ExpectNear(c.got, c.expected, 0.0f);
  EXPECT_EQ(V3::ToVector2(v), (Vector2{1, 2}));
  EXPECT_EQ(V3::ToVector2XZ(v), (Vector2{1, 3}));
  EXPECT_EQ(V3::MagnitudeNotSqrt(v), 14.0f);
  EXPECT_EQ(V3::upleft.x, -0.8509035f);
  EXPECT_EQ(V3::downright.y, -0.8509035f);
}
