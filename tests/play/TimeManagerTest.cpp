/*
 * Checks how the time scale and the fixed physics step change together: the scale jumps at once
 * while the step eases to its new value over one real second. A manual clock of 1/60 s a frame
 * drives the engine, so the tests can work out the expected step for any frame and compare it with
 * the global Time values. Those globals are shared state, which the fixture sets before it creates
 * the manager.
 */
#include "game/play/TimeManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/toolkit/FloatExtentions.h"

namespace {
class StepCounter : public Behaviour {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

class TimeManagerTest : public ::testing::Test {
 protected:
  TimeManagerTest() {
    // Must come before the manager is added: it captures the current step as its default, and the
    // tests count on 0.02.
    Time::SetFixedDeltaTime(0.02f);
    manager = GameObject::Create("Time")->AddComponent<TimeManager>();
  }
  // The fixed step the easing from `from` to `to` should show after `e` real seconds.
  static float Eased(float from, float to, double e) {
    // The curve's result is clamped, so past one second the fraction stays at 1 and the step at
    // `to`.
    const float f = static_cast<float>(e);
    return from + std::clamp(FloatExtentions::EaseOutCubic(f), 0.0f, 1.0f) * (to - from);
  }
  double Now() const { return Time::realtimeSinceStartupAsDouble(); }

  Engine engine;  // manual clock, 1/60 s per frame
  TimeManager* manager = nullptr;
};

TEST_F(TimeManagerTest, CapturesTheDefaultsAtCreation) {
  EXPECT_FLOAT_EQ(manager->defaultTimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(manager->defaultFixedDeltaTime(), 0.02f);
  EXPECT_EQ(TimeManager::Instance(), manager);
}

TEST_F(TimeManagerTest, SlowMotionEasesTheFixedStepOverOneRealSecond) {
  manager->ChangeTimeScale(0.1f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f) << "the time scale changes at once";
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f) << "beginRate 0: the step starts where it was";
  EXPECT_TRUE(manager->IsSlow());
  const double t0 = Now();
  float previous = 0.02f;
  // 58 frames are 0.967 s, just short of the end, so the step must still be shrinking in each of
  // them.
  for (int frame = 1; frame <= 58; ++frame) {
    engine.RunFrame();
    const float step = Time::fixedDeltaTime();
    EXPECT_NEAR(step, Eased(0.02f, 0.002f, Now() - t0), 1e-6f) << "frame " << frame;
    EXPECT_LT(step, previous);
    previous = step;
    if (frame == 15) {
      // At 0.25 s the cubic ease-out has covered 1 - 0.75^3 = 0.578 of the way, giving about
      // 0.0096 against the halfway value 0.011.
      EXPECT_LT(step, 0.02f - 0.5f * 0.018f) << "ease-out: most of the change early";
    }
  }
  engine.RunFrames(4);  // past one real second
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f * 0.1f);
  engine.RunFrames(30);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f * 0.1f) << "the easing is over";
}

TEST_F(TimeManagerTest, PhysicsKeepsItsRealTimeRateInSlowMotion) {
  auto* counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
  manager->ChangeTimeScale(0.1f);
  engine.RunFrames(70);  // let the easing finish
  counter->steps = 0;
  engine.RunFrames(60);  // one real second
  // One real second is 0.1 s of scaled time, and 0.1 / 0.002 = 50 steps. The remainder carried
  // between frames can shift the count by one.
  EXPECT_NEAR(counter->steps, 50, 1);
}

TEST_F(TimeManagerTest, ResetMidEasingEasesBackFromThePresentStep) {
  manager->ChangeTimeScale(0.1f);
  engine.RunFrames(15);
  const float present = Time::fixedDeltaTime();
  // Shows the easing is well under way, so going back starts from neither end value.
  ASSERT_LT(present, 0.015f);
  manager->Reset();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(manager->IsSlow());
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), present);
  const double t0 = Now();
  engine.RunFrames(10);
  // The new easing starts at `present` and runs on its own clock from t0. A first easing still
  // running would pull the step towards 0.002.
  EXPECT_NEAR(Time::fixedDeltaTime(), Eased(present, 0.02f, Now() - t0), 1e-6f) << "the first easing was stopped";
  engine.RunFrames(60);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(TimeManagerTest, BeginRateOneJumpsAtOnce) {
  manager->beginRate = 1.0f;
  manager->ChangeTimeScale(0.5f);
  // The easing begins at its end value here: 0.02 x 0.5 = 0.01 with no frame run.
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
  engine.RunFrames(30);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
  manager->beginRate = 5.0f;  // clamped to 1
  manager->ChangeTimeScale(1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(TimeManagerTest, StopFreezesTimeAndLeavesTheStep) {
  manager->ChangeTimeScale(0.1f);
  engine.RunFrames(10);
  const float step = Time::fixedDeltaTime();
  manager->Stop();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), step);
  // A scale of 0 counts as slow too, although the step was left alone.
  EXPECT_TRUE(manager->IsSlow());
}
}  // namespace
