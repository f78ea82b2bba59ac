/*
 * Checks how a frame turns clock time into game time, fixed steps and routine wake-ups.
 * FixedCounter counts the steps and also hosts the routines, which report progress through
 * pointers to the test's locals. The tests vary the time scale, the step length and the clock,
 * then look at the counts after a known number of frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/core/Recorder.h"

namespace {
class FixedCounter : public Behaviour {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

Routine WaitScaled(int* stage) {
  *stage = 1;
  co_await WaitSeconds(0.5);
  *stage = 2;
}

// Never returns by itself; it stops only when its host does. The int must outlive it.
Routine WaitFixed(int* n) {
  for (;;) {
    co_await NextFixedStep();
    ++*n;
  }
}

TEST(FrameLoopTest, FixedStepsFollowTimeScaleAndStepChanges) {
  struct Case {
    float timeScale, fixedStep;
    int expectedStepsPerRealSecond;
  } cases[] = {{1.0f, 0.02f, 50}, {0.1f, 0.002f, 50}, {0.5f, 0.02f, 25}, {0.0f, 0.02f, 0}, {2.0f, 0.01f, 200}};
  for (const auto& c : cases) {
    Engine e;
    auto* counter = GameObject::Create("C")->AddComponent<FixedCounter>();
    e.RunFrame();  // start
    Time::SetTimeScale(c.timeScale);
    Time::SetFixedDeltaTime(c.fixedStep);
    e.RunFrame();  // absorbs what the accumulator still held at the old step
    counter->steps = 0;
    e.RunFrames(60);
    // The accumulator may carry part of a step across either end of the run, hence the tolerance
    // of one.
    EXPECT_NEAR(counter->steps, c.expectedStepsPerRealSecond, 1) << c.timeScale << " " << c.fixedStep;
  }
}

TEST(FrameLoopTest, LongStallRunsBoundedSteps) {
  auto clock = std::make_unique<ManualClock>();
  ManualClock* raw = clock.get();
  Engine e{EngineOptions{{}, std::move(clock)}};
  auto* counter = GameObject::Create("C")->AddComponent<FixedCounter>();
  e.RunFrame();
  counter->steps = 0;
  raw->SetStep(30.0);  // a 30 s stall
  e.RunFrame();
  // The capped 1/3 s plus the 1/60 s left from the first frame is 0.35 s, which holds 17 whole
  // steps of 0.02 s.
  EXPECT_LE(counter->steps, 17) << "catch-up is capped by maximumDeltaTime (1/3 s)";
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 30.0f);
}

TEST(FrameLoopTest, ScaledWaitsStandStillAtTimeScaleZeroAndPhysicsWaitsNeedSteps) {
  Engine e;
  auto* host = GameObject::Create("H")->AddComponent<FixedCounter>();
  int stage = 0, fixed = 0;
  host->StartRoutine(WaitScaled(&stage));
  host->StartRoutine(WaitFixed(&fixed));
  EXPECT_EQ(stage, 1) << "step 0 runs inside the starting call";
  Time::SetTimeScale(0.0f);
  e.RunFrames(120);
  EXPECT_EQ(stage, 1);
  EXPECT_EQ(fixed, 0);
  Time::SetTimeScale(1.0f);
  // The 0.5 s wait lasts 30 frames: 29 fall short, and 31 in total leave one frame for rounding.
  e.RunFrames(29);
  EXPECT_EQ(stage, 1);
  e.RunFrames(2);
  EXPECT_EQ(stage, 2);
  EXPECT_EQ(fixed, host->steps);
}

TEST(FrameLoopTest, RoutinesEndSilentlyWithTheirHost) {
  Engine e;
  int disabledHost = 0, deactivated = 0, destroyed = 0;
  auto* a = GameObject::Create("A")->AddComponent<FixedCounter>();
  auto* b = GameObject::Create("B")->AddComponent<FixedCounter>();
  auto* c = GameObject::Create("C")->AddComponent<FixedCounter>();
  a->StartRoutine(WaitFixed(&disabledHost));
  b->StartRoutine(WaitFixed(&deactivated));
  c->StartRoutine(WaitFixed(&destroyed));
  e.RunFrames(3);
  EXPECT_GT(disabledHost, 0);
  a->SetEnabled(false);
  b->gameObject()->SetActive(false);
  Object::Destroy(c->gameObject());
  // Taken after all three hosts are stopped, so any later increase means a routine outlived its
  // host.
  int before[3] = {disabledHost, deactivated, destroyed};
  a->SetEnabled(true);  // re-enabling does not revive a stopped routine
  e.RunFrames(10);
  EXPECT_EQ(disabledHost, before[0]);
  EXPECT_EQ(deactivated, before[1]);
  EXPECT_EQ(destroyed, before[2]);
  EXPECT_EQ(e.routines().Count(), 0u);
}

Routine Thrower() {
  // A routine runs up to its first wait inside StartRoutine, so this wait moves the throw into
  // RunFrame.
  co_await NextFrame();
  throw std::runtime_error("boom");
}

TEST(FrameLoopTest, FailingRoutineEndsAndIsLogged) {
  Engine e;
  auto* h = GameObject::Create("H")->AddComponent<FixedCounter>();
  RoutineHandle handle = h->StartRoutine(Thrower());
  EXPECT_TRUE(e.routines().IsRunning(handle));
  e.RunFrame();
  EXPECT_FALSE(e.routines().IsRunning(handle));
  EXPECT_TRUE(Log::Contains("routine failed: boom"));
}
}  // namespace
