/*
 * Checks the components that move, scale, rotate or recolour an object over time. A test adds a
 * tween to a game object, starts it with a target, an interval and often an easing or a callback,
 * then advances the world and reads the property back from the transform or image. A frame is a
 * quarter of a second, so a one-second tween takes four frames and its linear steps are exact
 * binary fractions, which lets many checks compare floats for equality. Starting, stopping,
 * replacing and enabling a tween are covered as well as its path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/toolkit/ImageColorTo.h"
#include "game/toolkit/LocalScaleTo.h"
#include "game/toolkit/MoveTo.h"
#include "game/toolkit/RotateTo.h"
#include "game/toolkit/RotateToZ.h"
#include "tests/toolkit/ToolkitWorld.h"

namespace {
class TweenTest : public ToolkitWorld {
 protected:
  // Members are initialised after the base class, so the ToolkitWorld part is already constructed
  // when this object is created.
  GameObject* go = GameObject::Create("Tweened");
};

TEST_F(TweenTest, MoveToGoesAQuarterPerQuarterSecondAndCallsBackAfterArriving) {
  auto* move = go->AddComponent<MoveTo>();
  std::vector<float> xs;
  bool calledAtTarget = false;
  int callbacks = 0;
  // The callback records the position it sees, which proves that the last step is written before
  // the callback runs.
  move->ChangePosition({4, 0, 0}, 1.0f, [&] {
    ++callbacks;
    calledAtTarget = go->transform()->position().x == 4.0f;
  }, EasingType::Linear);
  // The first update comes on the next frame, not at once.
  EXPECT_EQ(go->transform()->position().x, 0.0f);
  for (int i = 0; i < 4; ++i) {
    Frames(1);
    xs.push_back(go->transform()->position().x);
    EXPECT_EQ(callbacks, i == 3 ? 1 : 0) << "frame " << i + 1;
  }
  EXPECT_EQ(xs, (std::vector<float>{1, 2, 3, 4}));
  EXPECT_TRUE(calledAtTarget);
  EXPECT_FALSE(move->IsRunning());
  Frames(3);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(TweenTest, SmoothEasingAppliesTheSmoothCurve) {
  // A quarter-second frame step: progress 0.25 then 0.5.
  auto* scale = go->AddComponent<LocalScaleTo>();
  // The smooth curve is 3t² - 2t³: at 0.25 it gives 0.1875 - 0.03125 = 0.15625, and at 0.5 it
  // gives 0.5, where it meets the linear one.
  scale->ChangeLocalScale({0, 0, 0}, {1, 1, 1}, 1.0f, EasingType::Smooth);
  Frames(1);
  EXPECT_NEAR(go->transform()->localScale().x, 0.15625f, 1e-6f);
  Frames(1);
  EXPECT_NEAR(go->transform()->localScale().x, 0.5f, 1e-6f);
}

TEST_F(TweenTest, StopLeavesThePropertyAndCallsNothing) {
  auto* move = go->AddComponent<MoveTo>();
  int callbacks = 0;
  move->ChangePosition({4, 0, 0}, 1.0f, [&] { ++callbacks; }, EasingType::Linear);
  Frames(2);
  move->Stop();
  // Two frames were left to run, so four are enough to show any further movement or a late
  // callback.
  Frames(4);
  EXPECT_EQ(go->transform()->position().x, 2.0f);
  EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenTest, ANewTweenReplacesTheRunningOneWithoutItsCallback) {
  auto* move = go->AddComponent<MoveTo>();
  int first = 0, second = 0;
  move->ChangePosition({4, 0, 0}, 1.0f, [&] { ++first; }, EasingType::Linear);
  Frames(1);
  move->ChangePosition({0, 8, 0}, 0.5f, [&] { ++second; }, EasingType::Linear);
  // The second tween needs two frames and the first had three left, so both would have ended by
  // now if the first had gone on running.
  Frames(4);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(go->transform()->position(), Vector3(0, 8, 0));
}

TEST_F(TweenTest, TimeScaleZeroHoldsEveryTweenEvenWithAZeroInterval) {
  auto* move = go->AddComponent<MoveTo>();
  auto* scale = go->AddComponent<LocalScaleTo>();
  int moved = 0, scaled = 0;
  move->ChangePosition({4, 0, 0}, 1.0f, [&] { ++moved; }, EasingType::Linear);
  // A zero interval must not finish at once or divide by zero: while no time passes, the scale and
  // its callback have to wait like the longer move.
  scale->ChangeLocalScale({2, 2, 2}, 0.0f, [&] { ++scaled; }, EasingType::Linear);
  Time::SetTimeScale(0.0f);
  Frames(5);
  EXPECT_EQ(go->transform()->position().x, 0.0f);
  EXPECT_EQ(go->transform()->localScale().x, 1.0f);
  EXPECT_EQ(moved + scaled, 0);
  // The zero interval jumps to its end on the first frame with time in it.
  Time::SetTimeScale(1.0f);
  Frames(1);
  EXPECT_EQ(scaled, 1);
  EXPECT_EQ(go->transform()->localScale().x, 2.0f);
  EXPECT_EQ(moved, 0);
  // Only a quarter of the move is done: the five held frames added nothing to its elapsed time.
  EXPECT_EQ(go->transform()->position().x, 1.0f);
}

TEST_F(TweenTest, ImageColorToTweensLinearlyOrSetsAtOnce) {
  auto* image = go->AddComponent<Image>();
  auto* tween = go->AddComponent<ImageColorTo>();
  tween->ChangeColor(Color::red());
  EXPECT_EQ(image->color(), Color::red());
  tween->ChangeColor(Color::black(), Color(1, 1, 1, 0), 1.0f);
  EXPECT_EQ(image->color(), Color::black());  // from is set at once
  // Two of four frames is half way, and alpha is blended like the other channels: it falls from 1
  // to 0.5 while they rise from 0 to 0.5.
  Frames(2);
  EXPECT_EQ(image->color(), Color(0.5f, 0.5f, 0.5f, 0.5f));
  Frames(2);
  EXPECT_EQ(image->color(), Color(1, 1, 1, 0));
}

TEST_F(TweenTest, RotationsEndExactlyAtTheirTargets) {
  auto* z = go->AddComponent<RotateToZ>();
  go->transform()->SetRotation(Quaternion::Euler(0, 0, 30));
  // The angle is added to the current one: from 30, half of the 90 gives 75 and all of it gives
  // 120.
  z->ChangeRotation(90.0f, 1.0f, EasingType::Linear);
  Frames(2);
  EXPECT_NEAR(go->transform()->rotation().eulerAngles().z, 75.0f, 1e-3f);
  Frames(2);
  EXPECT_NEAR(go->transform()->rotation().eulerAngles().z, 120.0f, 1e-3f);

  GameObject* other = GameObject::Create("Other");
  auto* rot = other->AddComponent<RotateTo>();
  // Unlike the z turn above, this takes the final rotation itself. One of two frames is progress
  // 0.5, which the smooth curve leaves at 0.5, and an even blend of two rotations lies half way
  // between them, at 50.
  rot->ChangeRotation(Quaternion::Euler(0, 0, 100), 0.5f, EasingType::Smooth);
  Frames(1);
  EXPECT_NEAR(other->transform()->rotation().eulerAngles().z, 50.0f, 1e-3f);
  Frames(1);
  EXPECT_NEAR(other->transform()->rotation().eulerAngles().z, 100.0f, 1e-3f);
}

// The two rotations are blended component-wise and normalised: about z, the
// angle at progress t of a turn by a is 2 atan(t sin(a/2) / (1 - t + t cos(a/2))),
// which lags a constant-speed turn in its first half (34.5 degrees, not 40, a
// quarter through 160) and catches up in the second.
TEST_F(TweenTest, RotateToBlendsTheRotationsAndNormalisesAlongTheShorterArc) {
  // The last two cases cross zero: 0 to 300 goes back by 60 and 350 to 10 goes forward by 20,
  // where the plain differences would be 300 and -340.
  struct Case {
    float from, to;  // degrees about z
    float turn;      // the shorter signed turn between them
  } cases[] = {{0, 160, 160}, {20, 120, 100}, {0, 300, -60}, {350, 10, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    go->transform()->SetRotation(Quaternion::Euler(0, 0, c.from));
    auto* rot = go->AddComponent<RotateTo>();
    rot->ChangeRotation(Quaternion::Euler(0, 0, c.to), 1.0f, EasingType::Linear);
    const double half = c.turn * Mathf::Deg2Rad / 2.0;
    for (int frame = 1; frame <= 4; ++frame) {
      Frames(1);
      const double t = frame / 4.0;
      // For 0 to 300 the half turn is -30 degrees; at t = 0.5 this is 2 atan2(-0.25, 0.933), which
      // is -30, so the object should stand at 330.
      const double turned = 2.0 * std::atan2(t * std::sin(half), 1.0 - t + t * std::cos(half)) * Mathf::Rad2Deg;
      const double z = go->transform()->rotation().eulerAngles().z;
      // The remainder drops whole turns, so a reading of 330 matches an expected -30, and 0
      // matches 360.
      EXPECT_NEAR(std::remainder(z - (c.from + turned), 360.0), 0.0, 0.02) << "at " << t;
    }
    // Removed at once, so that the next round's RotateTo is the only one turning this object.
    Object::DestroyImmediate(rot);
  }
  go->transform()->SetRotation(Quaternion::identity());
  auto* rot = go->AddComponent<RotateTo>();
  rot->ChangeRotation(Quaternion::Euler(0, 0, 160), 1.0f, EasingType::Linear);
  Frames(1);
  EXPECT_NEAR(go->transform()->rotation().eulerAngles().z, 34.5f, 0.05f);
}

TEST_F(TweenTest, SceneDataPlaysOnEnableAndPingPongs) {
  GameObject* pulse = GameObject::Create("Pulse");
  // Inactive while the component is added and its fields are set, so that activating it below is
  // what starts the tween, with the fields already in place.
  pulse->SetActive(false);
  auto* scale = pulse->AddComponent<LocalScaleTo>();
  scale->playOnEnable = true;
  scale->pingPong = true;
  scale->interval = 0.5f;
  scale->fromLocalScale = {1, 1, 1};
  scale->targetLocalScale = {2, 2, 2};
  pulse->SetActive(true);
  std::vector<float> xs;
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    xs.push_back(pulse->transform()->localScale().x);
  }
  // Each leg of 0.5 s takes two frames: up through 1.5 to 2, back through 1.5 to 1, then up again
  // without a new call.
  EXPECT_EQ(xs, (std::vector<float>{1.5f, 2.0f, 1.5f, 1.0f, 1.5f, 2.0f}));
  // Disabled mid-way it stays put; enabled again it starts over from "from".
  pulse->SetActive(false);
  Frames(2);
  pulse->SetActive(true);
  Frames(1);
  EXPECT_EQ(pulse->transform()->localScale().x, 1.5f);
}
}  // namespace
