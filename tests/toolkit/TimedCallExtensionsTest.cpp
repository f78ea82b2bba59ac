/*
 * Pins down when timed-call routines invoke their callbacks, to the exact frame and physics step.
 * A manual clock feeds the engine known frame lengths, and the recording callbacks append to one
 * shared list, stamped with the frame number and the host's physics step count. The tests start
 * routines on a host component, run frames and compare that list with the expected one. They cover
 * scaled, real-time and physics-step variants, then stopping, the end of the host, failing
 * callbacks and slow motion.
 */
#include "game/toolkit/TimedCallExtensions.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {
using TCE = TimedCallExtensions;

// Gives the routines an owner and counts physics steps. The count serves as a time stamp within a
// frame, where several steps can share one frame number.
class Host : public Behaviour {
 public:
  int fixedSteps = 0;
  void FixedUpdate() override { ++fixedSteps; }
};

// What a routine called, and in which frame and physics step.
struct Call {
  long long frame;
  int fixedStep;
  char kind;  // 'a' act(float), 'i' action(int), 'c' callback
  float value;
  // Compares the float exactly. That works for progress values like 0.25 and 0.5, and for final
  // values that a routine passes as given.
  bool operator==(const Call&) const = default;
};

// Lets the test library print a recorded call in readable form when two lists differ.
std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << "{frame " << c.frame << ", step " << c.fixedStep << ", " << c.kind << " " << c.value << "}";
}

// Looks at entries since the last Log::Clear, so a test that expects a new error has to clear the
// log first.
bool AnyErrorLogged() {
  for (const auto& e : Log::Recent())
    if (e.level == LogLevel::Error) return true;
  return false;
}

class TimedCallTest : public ::testing::Test {
 protected:
  explicit TimedCallTest(double step = 0.25) {
    auto c = std::make_unique<ManualClock>(step);
    // The raw pointer is taken before ownership moves into the engine. It stays usable for
    // changing the step as long as the engine lives.
    clock = c.get();
    engine = std::make_unique<Engine>(EngineOptions{{}, std::move(c)});
    host = GameObject::Create("Host")->AddComponent<Host>();
    Time::SetFixedDeltaTime(1.0f / 16.0f);  // four physics steps in a 0.25 s frame
    // Drops whatever set-up logged, so that the error checks see the test's own entries.
    Log::Clear();
  }

  TCE::ActFloat Act() {
    // The host is read through the fixture when the call happens, not when the recorder is made. A
    // test that replaces the host therefore gets stamps from the new one's counter.
    return [this](float v) { calls.push_back({Time::frameCount(), host->fixedSteps, 'a', v}); };
  }
  TCE::ActInt Action() {
    // The tick number is stored as a float so that all three kinds of call fit one list; the small
    // numbers used here convert exactly.
    return [this](int v) { calls.push_back({Time::frameCount(), host->fixedSteps, 'i', static_cast<float>(v)}); };
  }
  TCE::Act Callback() {
    return [this] { calls.push_back({Time::frameCount(), host->fixedSteps, 'c', 0.0f}); };
  }
  std::vector<float> ActValues() const {
    std::vector<float> v;
    for (const auto& c : calls)
      if (c.kind == 'a') v.push_back(c.value);
    return v;
  }
  bool Running(RoutineHandle h) const { return engine->routines().IsRunning(h); }

  std::unique_ptr<Engine> engine;
  ManualClock* clock = nullptr;
  Host* host = nullptr;
  std::vector<Call> calls;
};

// Frame 0 is "inside the starting call" (no frame has run yet).
TEST_F(TimedCallTest, LerpStepsAtQuarterSecondFrames) {
  TCE::CallLerp(host, 1.0f, Act(), Callback());
  ASSERT_EQ(calls.size(), 1u) << "act(0) runs before the call returns";
  // The lerp needs four frames; the fifth would reveal a call after the end. The step stamps are
  // multiples of 4 because a frame's physics steps have run by the time the lerp moves.
  engine->RunFrames(5);
  const std::vector<Call> expected = {{0, 0, 'a', 0.0f},  {1, 4, 'a', 0.25f},  {2, 8, 'a', 0.5f},
                                      {3, 12, 'a', 0.75f}, {4, 16, 'a', 1.0f}, {4, 16, 'c', 0.0f}};
  EXPECT_EQ(calls, expected);
  EXPECT_FALSE(AnyErrorLogged());
}

struct LerpCase {
  const char* name;
  // CallLerp has several overloads; this exact signature selects the one with both an act and an
  // end callback when its address is taken.
  RoutineHandle (*start)(Behaviour*, float, TCE::ActFloat, TCE::Act);
  float duration;
  float timeScale;
  double frameStep;
  int frames;  // enough to finish
};

// Runs the shared test body once per LerpCase, with a fresh engine, clock and call list from the
// base fixture.
class LerpContract : public TimedCallTest, public ::testing::WithParamInterface<LerpCase> {};

// Every lerp: act(0) inside the call, values rising within [0, 1], the last
// one exactly 1 and the callback right after it, nothing after the end.
TEST_P(LerpContract, StartsAtZeroEndsAtExactlyOneThenCallback) {
  const LerpCase& c = GetParam();
  // The clock and time settings must be in place before the routine starts, since act(0) already
  // runs inside the start call.
  clock->SetStep(c.frameStep);
  Time::SetTimeScale(c.timeScale);
  // A 1/64 s step does not divide a 1/60 s frame evenly, so the physics-step lerps also meet
  // frames with differing step counts.
  Time::SetFixedDeltaTime(1.0f / 64.0f);
  const RoutineHandle h = c.start(host, c.duration, Act(), Callback());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (Call{0, 0, 'a', 0.0f}));
  engine->RunFrames(c.frames);
  ASSERT_GE(calls.size(), 3u);
  EXPECT_FALSE(Running(h));
  // The list ends with the last act followed by the callback, so the act is the second from the
  // back.
  const Call& last = calls[calls.size() - 2];
  EXPECT_EQ(last.kind, 'a');
  // A duration such as 0.7 s is not a whole number of 1/60 s frames added up in floats, so the
  // final value has to be set to 1, not merely approached.
  EXPECT_EQ(last.value, 1.0f);
  EXPECT_EQ(calls.back().kind, 'c');
  EXPECT_EQ(calls.back().frame, last.frame);
  EXPECT_EQ(calls.back().fixedStep, last.fixedStep) << "the callback follows the last act at once";
  // Starts below zero so that the first value, 0, passes the strict comparison. The loop leaves
  // out the final entry, which is the callback.
  float previous = -1.0f;
  for (size_t i = 0; i + 1 < calls.size(); ++i) {
    ASSERT_EQ(calls[i].kind, 'a');
    EXPECT_GT(calls[i].value, previous);
    EXPECT_LE(calls[i].value, 1.0f);
    previous = calls[i].value;
  }
  engine->RunFrames(5);
  EXPECT_EQ(calls.back().kind, 'c') << "nothing after the end";
  EXPECT_FALSE(AnyErrorLogged());
}

INSTANTIATE_TEST_SUITE_P(
    AllLerps, LerpContract,
    ::testing::Values(LerpCase{"Lerp", &TCE::CallLerp, 0.7f, 1.0f, 1.0 / 60.0, 60},
                      LerpCase{"LerpSlow", &TCE::CallLerp, 0.3f, 0.5f, 0.05, 30},
                      LerpCase{"FixedLerp", &TCE::CallFixedLerp, 0.3f, 1.0f, 1.0 / 60.0, 60},
                      LerpCase{"FixedLerpRealTime", &TCE::CallFixedLerpRealTime, 0.3f, 0.25f, 1.0 / 60.0, 60},
                      LerpCase{"LerpSmooth", &TCE::CallLerpSmooth, 0.7f, 1.0f, 1.0 / 60.0, 60},
                      LerpCase{"LerpRealtime", &TCE::CallLerpRealtime, 0.7f, 1.0f, 1.0 / 60.0, 60},
                      LerpCase{"LerpRealtimePaused", &TCE::CallLerpRealtime, 0.7f, 0.0f, 1.0 / 60.0, 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimedCallTest, FixedLerpRunsOncePerPhysicsStep) {
  // A step of 1/16 s is a quarter of the 0.25 s duration, so the whole lerp fits into the four
  // physics steps of a single frame.
  TCE::CallFixedLerp(host, 0.25f, Act(), Callback());
  engine->RunFrame();
  const std::vector<Call> expected = {{0, 0, 'a', 0.0f},  {1, 1, 'a', 0.25f}, {1, 2, 'a', 0.5f},
                                      {1, 3, 'a', 0.75f}, {1, 4, 'a', 1.0f},  {1, 4, 'c', 0.0f}};
  EXPECT_EQ(calls, expected);
}

TEST_F(TimedCallTest, FixedLerpRealTimeUsesTheUnscaledStep) {
  // At time scale 0.5 a 1/16 s step stands for 1/8 s of real time: the real-time
  // lerp of 0.5 s takes four steps, the scaled one of 0.5 s takes eight.
  Time::SetTimeScale(0.5f);
  TCE::CallFixedLerpRealTime(host, 0.5f, Act(), Callback());
  // A frame now carries 0.25 x 0.5 = 0.125 s of scaled time, which is two physics steps; two
  // frames give the four steps needed.
  engine->RunFrames(2);
  const std::vector<float> expected = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  EXPECT_EQ(ActValues(), expected);
  ASSERT_EQ(calls.back().kind, 'c');
  EXPECT_EQ(calls.back().fixedStep, 4);

  calls.clear();
  // The counter starts again so that the second lerp's steps are counted from its own start.
  host->fixedSteps = 0;
  TCE::CallFixedLerp(host, 0.5f, Act(), Callback());
  engine->RunFrames(4);
  ASSERT_EQ(calls.back().kind, 'c');
  EXPECT_EQ(calls.back().fixedStep, 8);
}

TEST_F(TimedCallTest, SmoothLerpAddsTheSmoothedStep) {
  std::vector<float> smooth;
  // Both lists grow in the same act, so smooth[i] is the smoothed step that led to calls[i]. The
  // 10 s duration keeps the lerp from ending during the test.
  TCE::CallLerpSmooth(host, 10.0f, [&](float v) {
    calls.push_back({Time::frameCount(), 0, 'a', v});
    smooth.push_back(Time::smoothDeltaTime());
  });
  engine->RunFrame();
  clock->SetStep(0.05);  // the smoothed step now differs from the frame step
  engine->RunFrames(3);
  ASSERT_EQ(calls.size(), 5u);
  float t = 0.0f;
  // Entry 0 is the act(0) made inside the start call, before time has moved, so the sum begins
  // with entry 1.
  for (size_t i = 1; i < calls.size(); ++i) {
    t += smooth[i] / 10.0f;
    EXPECT_FLOAT_EQ(calls[i].value, t) << i;
  }
  EXPECT_GT(smooth.back(), 0.05f + 1e-3f) << "smoothed, not the raw frame step";
}

TEST_F(TimedCallTest, LerpOfZeroDurationEndsOnItsFirstStep) {
  // With no duration, any time passed completes the lerp: the first frame goes straight from 0 to
  // 1 and calls back.
  TCE::CallLerp(host, 0.0f, Act(), Callback());
  engine->RunFrame();
  const std::vector<Call> expected = {{0, 0, 'a', 0.0f}, {1, 4, 'a', 1.0f}, {1, 4, 'c', 0.0f}};
  EXPECT_EQ(calls, expected);
}

TEST_F(TimedCallTest, LerpOfZeroDurationWaitsWhilePausedInsteadOfPassingNaN) {
  // With no time passed and no duration, plain division would be 0 / 0, so this case needs its own
  // handling.
  Time::SetTimeScale(0.0f);
  TCE::CallLerp(host, 0.0f, Act(), Callback());
  engine->RunFrames(3);
  // It stands still like every scaled lerp: act(0) each frame, never NaN.
  ASSERT_EQ(ActValues(), std::vector<float>(4, 0.0f));
  Time::SetTimeScale(1.0f);
  engine->RunFrame();
  EXPECT_EQ(ActValues().back(), 1.0f);
  EXPECT_EQ(calls.back().kind, 'c');
}

TEST_F(TimedCallTest, ScaledRoutinesStandStillAtTimeScaleZeroRealTimeOnesGoOn) {
  Time::SetTimeScale(0.0f);
  std::vector<std::string> fired;
  // Acts with 0 are ignored, because a paused lerp repeats act(0) and would fill the list.
  const RoutineHandle lerp = TCE::CallLerp(host, 0.5f, [&](float v) {
    if (v > 0.0f) fired.push_back("lerp");
  });
  TCE::CallWaitForSeconds(host, 0.25f, [&] { fired.push_back("seconds"); });
  TCE::CallWaitForOneFixedUpdate(host, [&] { fired.push_back("fixed"); });
  TCE::CallTimer(host, 5.0f, 0.1f, [&](int) { fired.push_back("timer"); });
  TCE::CallWaitForRealTimeSeconds(host, 0.5f, [&] { fired.push_back("realSeconds"); });
  TCE::CallLerpRealtime(host, 0.5f, Act(), [&] { fired.push_back("realLerp"); });
  TCE::CallTimerRealtime(host, 0.5f, 0.25f, Action(), [&] { fired.push_back("realTimer"); });
  // Four frames make one real second, enough for the three real-time routines of 0.5 s. They end
  // in the same frame and are listed in the order they were started.
  engine->RunFrames(4);
  const std::vector<std::string> expected = {"realSeconds", "realLerp", "realTimer"};
  EXPECT_EQ(fired, expected);
  EXPECT_EQ(host->fixedSteps, 0);
  EXPECT_TRUE(Running(lerp));

  fired.clear();
  Time::SetTimeScale(1.0f);
  engine->RunFrame();
  // The physics wait comes first because physics steps run before the frame's other routines,
  // which follow in starting order. The timer appears twice since 0.25 s holds two ticks of 0.1 s.
  const std::vector<std::string> resumed = {"fixed", "lerp", "seconds", "timer", "timer"};
  EXPECT_EQ(fired, resumed) << "they pick up where they stood";
}

TEST_F(TimedCallTest, FrameWaits) {
  struct Case {
    int frameCount;
    long long expectedFrame;  // 0: inside the call
  } cases[] = {{0, 0}, {-3, 0}, {1, 1}, {3, 3}};
  for (const auto& c : cases) {
    calls.clear();
    const long long start = Time::frameCount();
    // Frames are counted from the start of each case, as the clock keeps running between them.
    // Counts of zero and below call act at once.
    TCE::CallWaitForFrame(host, c.frameCount, [&] { calls.push_back({Time::frameCount() - start, 0, 'c', 0}); });
    engine->RunFrames(4);
    ASSERT_EQ(calls.size(), 1u) << c.frameCount;
    EXPECT_EQ(calls[0].frame, c.expectedFrame) << c.frameCount;
  }
  calls.clear();
  TCE::CallWaitForOneFrame(host, Callback());
  EXPECT_TRUE(calls.empty()) << "never inside the call";
  engine->RunFrames(2);
  ASSERT_EQ(calls.size(), 1u);
  // Two frames have run, so the call belongs to the first of them.
  EXPECT_EQ(calls[0].frame, Time::frameCount() - 1);
}

TEST_F(TimedCallTest, PhysicsStepWaitsRunAfterTheStep) {
  struct Case {
    int count;
    int expectedStep;  // FixedUpdate calls seen when act runs
  } cases[] = {{0, 0}, {1, 1}, {3, 3}, {6, 6}};
  for (const auto& c : cases) {
    calls.clear();
    host->fixedSteps = 0;
    // The counter already includes the step being waited for, because act runs after that step's
    // FixedUpdate. A count of 6 passes beyond the four steps of one frame into the next.
    TCE::CallWaitForFixedUpdate(host, c.count, Callback());
    engine->RunFrames(2);
    ASSERT_EQ(calls.size(), 1u) << c.count;
    EXPECT_EQ(calls[0].fixedStep, c.expectedStep) << c.count;
  }
  calls.clear();
  host->fixedSteps = 0;
  TCE::CallWaitForOneFixedUpdate(host, Callback());
  EXPECT_TRUE(calls.empty());
  engine->RunFrame();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].fixedStep, 1);
}

TEST_F(TimedCallTest, WaitForSecondsCountsScaledTime) {
  // Even a wait of no length is put off until the next frame, so callers can rely on the start
  // returning first.
  TCE::CallWaitForSeconds(host, 0.0f, Callback());
  EXPECT_TRUE(calls.empty()) << "never inside the call, even for 0 s";
  TCE::CallWaitForSeconds(host, 0.5f, Callback());
  engine->RunFrame();
  // This one call is the 0 s wait; the 0.5 s wait has seen just 0.25 s so far.
  ASSERT_EQ(calls.size(), 1u);
  Time::SetTimeScale(0.5f);  // 0.125 s of scaled time per frame from here
  engine->RunFrame();
  ASSERT_EQ(calls.size(), 1u);
  engine->RunFrame();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].frame, 3) << "0.25 + 2 x 0.125 = 0.5 s, inclusive";
  Time::SetTimeScale(0.0f);
  TCE::CallWaitForSeconds(host, 0.25f, Callback());
  engine->RunFrames(10);
  EXPECT_EQ(calls.size(), 2u) << "no scaled time passes at time scale 0";
}

TEST_F(TimedCallTest, WaitWithProgressPassesUnclampedScaledSeconds) {
  // Here act gets elapsed seconds, not a fraction of the duration. The last value is what the
  // frame reached, 0.75, although the wait was for 0.6.
  TCE::CallWaitForSeconds(host, 0.6f, Act(), Callback());
  engine->RunFrames(5);
  const std::vector<Call> expected = {{0, 0, 'a', 0.0f},  {1, 4, 'a', 0.25f},  {2, 8, 'a', 0.5f},
                                      {3, 12, 'a', 0.75f}, {3, 12, 'c', 0.0f}};
  EXPECT_EQ(calls, expected);
}

TEST_F(TimedCallTest, RealTimeWaitPassesExactlyItsSecondsLast) {
  // Unlike the scaled wait, the last value is cut to the duration: 0.6 and not the 0.75 s that
  // have passed.
  TCE::CallWaitForRealTimeSeconds(host, 0.6f, Act(), Callback());
  engine->RunFrames(5);
  const std::vector<Call> expected = {{0, 0, 'a', 0.0f}, {1, 4, 'a', 0.25f}, {2, 8, 'a', 0.5f},
                                      {3, 12, 'a', 0.6f}, {3, 12, 'c', 0.0f}};
  EXPECT_EQ(calls, expected);
}

TEST_F(TimedCallTest, RealTimeRoutinesSeeAStallScaledOnesAreCapped) {
  TCE::CallLerpRealtime(host, 2.0f, Act(), Callback());
  // The step stamp of -1 marks the scaled lerp's entries, so they can be told from the real-time
  // lerp's in the shared list.
  TCE::CallLerp(host, 2.0f, [&](float v) { calls.push_back({Time::frameCount(), -1, 'a', v}); });
  clock->Advance(5.0);  // a blocking call between frames
  engine->RunFrame();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[2], (Call{1, 4, 'a', 1.0f}));
  EXPECT_EQ(calls[3].kind, 'c');
  // 0.125 is one 0.25 s frame step over the 2 s duration; the five-second stall adds nothing to
  // it.
  EXPECT_EQ(calls[4], (Call{1, -1, 'a', 0.125f})) << "the scaled lerp moved one frame step";

}

TEST_F(TimedCallTest, ALongFrameMovesScaledRoutinesByMaximumDeltaTimeOnly) {
  clock->SetStep(5.0);
  TCE::CallLerp(host, 1.0f, Act());
  engine->RunFrame();
  ASSERT_EQ(calls.size(), 2u);
  // With a duration of 1 s, progress equals the time that was let through, so it shows the cap
  // directly.
  EXPECT_FLOAT_EQ(calls.back().value, Time::maximumDeltaTime());
}

TEST_F(TimedCallTest, TimerNumbersTicksFromTwo) {
  // The cap is raised so that 0.5 s frames pass in full and the tick times below hold.
  Time::SetMaximumDeltaTime(1.0f);
  clock->SetStep(0.5);
  TCE::CallTimer(host, 1.0f, 0.3f, Action(), Callback());
  EXPECT_TRUE(calls.empty()) << "the start makes no call";
  engine->RunFrames(3);
  // Ticks fall due at 0.3, 0.6 and 0.9 s. The frame at 0.5 s gives the first and the frame at 1.0
  // s gives both others before the callback. The scaled timer makes up for missed ticks one by
  // one.
  const std::vector<Call> expected = {{1, 8, 'i', 2.0f}, {2, 16, 'i', 3.0f}, {2, 16, 'i', 4.0f}, {2, 16, 'c', 0.0f}};
  EXPECT_EQ(calls, expected);
}

TEST_F(TimedCallTest, TimerFirstTimeBringsTheFirstTickForward) {
  // The first tick comes once interval - firstTime = 0.25 s have passed.
  TCE::CallTimer(host, 1.0f, 0.25f, 0.5f, Action(), Callback());
  engine->RunFrames(5);
  // Ticks come at 0.25 s and 0.25 + 0.5 = 0.75 s. The next would be at 1.25 s, past the 1 s
  // duration, so frame 4 has the callback alone.
  const std::vector<Call> expected = {{1, 4, 'i', 2.0f}, {3, 12, 'i', 3.0f}, {4, 16, 'c', 0.0f}};
  EXPECT_EQ(calls, expected);
}

TEST_F(TimedCallTest, TimerWithTheLargestFloatRunsUntilStopped) {
  // A duration this large stands for a timer without an end; it has to be stopped through its
  // handle.
  const RoutineHandle h = TCE::CallTimer(host, FLT_MAX, 0.5f, Action(), Callback());
  engine->RunFrames(400);
  EXPECT_TRUE(Running(h));
  ASSERT_EQ(calls.size(), 200u);
  // 400 frames are 100 s, or 200 ticks of 0.5 s. Numbering starts at 2, so the last is 201.
  EXPECT_EQ(calls.back().value, 201.0f);
  TCE::SafeStopRoutine(host, h);
  engine->RunFrames(4);
  EXPECT_EQ(calls.size(), 200u);
  EXPECT_FALSE(Running(h));
}

TEST_F(TimedCallTest, TimerWithoutAPositiveIntervalFailsInsteadOfHanging) {
  // With such an interval the next tick would never move past the current time, and a loop that
  // catches up on ticks would not end. The timer must fail with an error before its first action.
  for (float interval : {0.0f, -1.0f, NAN}) {
    // Cleared for each interval, so that an error from an earlier one cannot satisfy the check.
    Log::Clear();
    const RoutineHandle h = TCE::CallTimer(host, 1.0f, interval, Action(), Callback());
    engine->RunFrames(2);
    EXPECT_FALSE(Running(h));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(AnyErrorLogged()) << interval;
  }
}

TEST_F(TimedCallTest, RealTimeTimer) {
  Time::SetTimeScale(0.0f);  // goes on in a paused game
  clock->SetStep(1.0);
  TCE::CallTimerRealtime(host, 2.0f, 0.3f, Action(), Callback());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (Call{0, 0, 'i', 1.0f})) << "action(1) at once";
  engine->RunFrame();  // 1 s: tick 3, and 2 was skipped
  clock->SetStep(0.05);
  engine->RunFrame();  // 1.05 s: still tick 3, no call
  clock->SetStep(0.2);
  engine->RunFrame();  // 1.25 s: tick 4
  clock->SetStep(0.75);
  engine->RunFrame();  // 2 s: tick 6 (5 skipped), then the end
  // The number passed is the whole part of elapsed / 0.3, plus 1. At 1 s that is 3 + 1 = 4, at
  // 1.25 s it is 5 and at 2 s it is 7. Skipped ticks are not made up, unlike in the scaled timer.
  const std::vector<Call> expected = {
      {0, 0, 'i', 1.0f}, {1, 0, 'i', 4.0f}, {3, 0, 'i', 5.0f}, {4, 0, 'i', 7.0f}, {4, 0, 'c', 0.0f}};
  EXPECT_EQ(calls, expected);
}

TEST_F(TimedCallTest, RealTimeTimerWithZeroIntervalTicksOnceWithTheSmallestInt) {
  TCE::CallTimerRealtime(host, 0.5f, 0.0f, Action(), Callback());
  engine->RunFrames(3);
  // After the first frame the tick number stays the same, so frame 2 makes no further action and
  // just ends the timer. INT_MIN + 1 has no exact float, so the expected value goes through the
  // same cast as the recorded one.
  const std::vector<Call> expected = {{0, 0, 'i', 1.0f},
                                      {1, 4, 'i', static_cast<float>(INT_MIN + 1)},
                                      {2, 8, 'c', 0.0f}};
  EXPECT_EQ(calls, expected);
}

TEST_F(TimedCallTest, SafeStopRoutine) {
  // An empty handle and a null host are both accepted without an error, so callers need not test
  // them first.
  TCE::SafeStopRoutine(host, RoutineHandle{});  // nothing to stop
  TCE::SafeStopRoutine(nullptr, RoutineHandle{});
  const RoutineHandle h = TCE::CallLerp(host, 1.0f, Act(), Callback());
  engine->RunFrame();
  TCE::SafeStopRoutine(host, h);
  engine->RunFrames(5);
  const std::vector<float> expected = {0.0f, 0.25f};
  EXPECT_EQ(ActValues(), expected);
  // Stopping a routine also drops its end callback.
  EXPECT_NE(calls.back().kind, 'c');
  EXPECT_FALSE(AnyErrorLogged());

  // A finished routine's handle must not stop the routine that reuses its slot.
  const RoutineHandle done = TCE::CallWaitForFrame(host, 0, [] {});
  int steps = 0;
  const RoutineHandle next = TCE::CallLerp(host, 10.0f, [&](float) { ++steps; });
  TCE::SafeStopRoutine(host, h);
  TCE::SafeStopRoutine(host, done);
  engine->RunFrames(2);
  EXPECT_TRUE(Running(next));
  // One act(0) in the call and one act in each of the two frames.
  EXPECT_EQ(steps, 3);
}

TEST_F(TimedCallTest, StopFromInsideItsOwnAct) {
  RoutineHandle h;
  // The lambda holds the handle by reference because it is assigned after CallLerp returns. During
  // act(0) it is still empty, so the stop waits for a later value.
  h = TCE::CallLerp(host, 1.0f, [&](float v) {
    calls.push_back({Time::frameCount(), 0, 'a', v});
    if (v >= 0.5f) TCE::SafeStopRoutine(host, h);
  }, Callback());
  engine->RunFrames(5);
  // The value 0.75 never comes: a routine that stops itself finishes the act it is in and is not
  // resumed.
  const std::vector<float> expected = {0.0f, 0.25f, 0.5f};
  EXPECT_EQ(ActValues(), expected);
  EXPECT_FALSE(Running(h));
}

TEST_F(TimedCallTest, RoutinesEndSilentlyWithTheirHost) {
  struct Case {
    const char* how;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*end)(Host*);
  } cases[] = {
      {"disabled", [](Host* h) { h->SetEnabled(false); }},
      {"deactivated", [](Host* h) { h->gameObject()->SetActive(false); }},
      {"destroyed", [](Host* h) { Object::Destroy(h->gameObject()); }},
      {"component destroyed", [](Host* h) { Object::Destroy(h); }},
      {"destroyed now", [](Host* h) { Object::DestroyImmediate(h->gameObject()); }},
  };
  for (const auto& c : cases) {
    calls.clear();
    Log::Clear();
    // Each case needs a new host, because the one before was disabled or destroyed.
    host = GameObject::Create("Host")->AddComponent<Host>();
    std::vector<RoutineHandle> handles = {
        TCE::CallLerp(host, 1.0f, Act(), Callback()),
        TCE::CallLerpRealtime(host, 1.0f, Act(), Callback()),
        TCE::CallFixedLerp(host, 1.0f, Act(), Callback()),
        TCE::CallWaitForRealTimeSeconds(host, 1.0f, Callback()),
        TCE::CallTimerRealtime(host, 1.0f, 0.1f, Action(), Callback()),
        TCE::CallTimer(host, 1.0f, 0.1f, Action(), Callback()),
    };
    // One frame gets the routines under way, so that the ending interrupts them midway.
    engine->RunFrame();
    const size_t before = calls.size();
    c.end(host);
    // Six frames are 1.5 s, longer than any of these routines would have lasted, so a survivor
    // would show up through further calls.
    engine->RunFrames(6);
    EXPECT_EQ(calls.size(), before) << c.how;
    for (const auto& call : calls) EXPECT_NE(call.kind, 'c') << c.how;
    for (RoutineHandle h : handles) EXPECT_FALSE(Running(h)) << c.how;
    EXPECT_FALSE(AnyErrorLogged()) << c.how;
  }
}

TEST_F(TimedCallTest, RoutineDoesNotComeBackWhenTheHostIsEnabledAgain) {
  TCE::CallLerp(host, 1.0f, Act(), Callback());
  // Disabling ends the routine for good. Enabling the host again does not resume it, so act(0)
  // remains the sole value.
  host->SetEnabled(false);
  engine->RunFrame();
  host->SetEnabled(true);
  engine->RunFrames(5);
  EXPECT_EQ(ActValues(), std::vector<float>{0.0f});
}

TEST_F(TimedCallTest, EmptyCallbackFailsThatStepAndEndsTheRoutine) {
  // An empty act fails at once: the routine never gets going.
  const RoutineHandle noAct = TCE::CallLerp(host, 1.0f, nullptr, Callback());
  EXPECT_FALSE(Running(noAct));
  EXPECT_TRUE(AnyErrorLogged());

  // An empty end callback: every act runs, then the routine fails and ends.
  Log::Clear();
  const RoutineHandle noCallback = TCE::CallLerp(host, 0.5f, Act(), nullptr);
  engine->RunFrames(4);
  // The missing callback does not matter until the end: 0.5 s takes two frames, and the error
  // comes after the act with 1.
  const std::vector<float> expected = {0.0f, 0.5f, 1.0f};
  EXPECT_EQ(ActValues(), expected);
  EXPECT_FALSE(Running(noCallback));
  EXPECT_TRUE(AnyErrorLogged());
  EXPECT_TRUE(host->isActiveAndEnabled()) << "the host is not harmed";
}

TEST_F(TimedCallTest, NullHostIsAnErrorNotACrash) {
  const RoutineHandle h = TCE::CallLerp(nullptr, 1.0f, Act(), Callback());
  // The start gives back an empty handle and makes no act(0), but logs an error.
  EXPECT_FALSE(h);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(AnyErrorLogged());
}

TEST_F(TimedCallTest, OverloadsWithoutCallbackUseTheSharedEmpty) {
  // Leaving out the end callback is fine, unlike passing a null one, which logs an error.
  TCE::CallLerp(host, 0.25f, Act());
  TCE::CallTimer(host, 0.25f, 0.25f, Action());
  TCE::CallWaitForRealTimeSeconds(host, 0.25f, Callback());
  engine->RunFrames(2);
  // The single 'c' entry comes from the wait, whose act is the callback recorder. Entries within
  // frame 1 follow the order of the three starts.
  const std::vector<Call> expected = {{0, 0, 'a', 0.0f}, {1, 4, 'a', 1.0f}, {1, 4, 'i', 2.0f}, {1, 4, 'c', 0.0f}};
  EXPECT_EQ(calls, expected);
  EXPECT_FALSE(AnyErrorLogged());
}

// A lerp body run inside a routine of the caller's own.
Routine FadeThenMark(Behaviour* host, std::vector<float>* values, bool* done) {
  // The inner routine runs on the same host, and this one resumes when it has ended. Both pointers
  // are written from later frames, so what they point to must outlive the routine.
  co_await WaitRoutine(host->StartRoutine(TCE::DoCallLerp(0.5f, [values](float v) { values->push_back(v); })));
  *done = true;
}

TEST_F(TimedCallTest, DoCallBodiesRunInsideAnotherRoutine) {
  std::vector<float> values;
  bool done = false;
  host->StartRoutine(FadeThenMark(host, &values, &done));
  // The nested lerp has already made its act(0) when the outer StartRoutine returns.
  EXPECT_EQ(values, std::vector<float>{0.0f});
  engine->RunFrames(4);
  const std::vector<float> expected = {0.0f, 0.5f, 1.0f};
  EXPECT_EQ(values, expected);
  EXPECT_TRUE(done);
}

// Slow motion: time scale 0.1 with the physics step cut to 0.002 s keeps the
// physics stepping at its normal real-time rate, and the unscaled fixed lerp
// lasts its duration in real seconds.
class SlowMotionTest : public TimedCallTest {
 protected:
  // Sixty frames a second, so 600 frames are ten real seconds.
  SlowMotionTest() : TimedCallTest(1.0 / 60.0) {}
};

TEST_F(SlowMotionTest, PhysicsKeepsItsRealTimeRate) {
  Time::SetFixedDeltaTime(0.02f);
  // One frame runs before the counter is cleared, which keeps the switch of step length out of the
  // measured stretch.
  engine->RunFrame();
  host->fixedSteps = 0;
  engine->RunFrames(600);  // ten real seconds at normal speed
  const int normal = host->fixedSteps;
  // Ten seconds over 0.02 s is 500 steps; one either way allows for time carried between frames.
  EXPECT_NEAR(normal, 500, 1);

  Time::SetTimeScale(0.1f);
  Time::SetFixedDeltaTime(0.002f);
  engine->RunFrame();
  host->fixedSteps = 0;
  int lerpSteps = 0;
  bool lerpDone = false;
  const double start = Time::realtimeSinceStartupAsDouble();
  double lerpEnd = 0.0;
  TCE::CallFixedLerpRealTime(host, 1.0f, [&](float) { ++lerpSteps; }, [&] {
    lerpDone = true;
    lerpEnd = Time::realtimeSinceStartupAsDouble();
  });
  engine->RunFrames(600);
  // Ten real seconds are one scaled second at 0.1, and 1 / 0.002 is again 500 steps.
  EXPECT_NEAR(host->fixedSteps, normal, 2) << "same steps per real second";
  ASSERT_TRUE(lerpDone);
  EXPECT_NEAR(lerpEnd - start, 1.0, 2.0 / 60.0) << "one real second";
  // Each 0.002 s step counts as 0.002 / 0.1 = 0.02 s of real time, so one second takes 50 steps.
  EXPECT_NEAR(lerpSteps, 51, 1) << "act(0) and one per physics step";

  // Back to normal speed at run time: the rate holds again.
  Time::SetTimeScale(1.0f);
  Time::SetFixedDeltaTime(0.02f);
  engine->RunFrame();
  host->fixedSteps = 0;
  engine->RunFrames(600);
  EXPECT_NEAR(host->fixedSteps, normal, 1);
}

TEST_F(SlowMotionTest, ScaledFixedLerpFollowsAStepChangedMidway) {
  Time::SetFixedDeltaTime(0.02f);
  int steps = 0;
  bool done = false;
  TCE::CallFixedLerp(host, 1.0f, [&](float) { ++steps; }, [&] { done = true; });
  engine->RunFrames(30);  // half a second: about 25 steps of 0.02
  ASSERT_FALSE(done);
  const int firstHalf = steps;
  Time::SetFixedDeltaTime(0.01f);  // the rest at twice the step rate
  int frames = 0;
  // The frame limit makes a lerp that never ends fail the test instead of hanging it.
  while (!done && frames < 120) {
    engine->RunFrame();
    ++frames;
  }
  ASSERT_TRUE(done);
  // 25 steps and the act(0) from the start call.
  EXPECT_NEAR(firstHalf, 26, 1);
  // The lerp adds the current step length each time and keeps what it has gained, so a change
  // midway does not make it jump: 0.5 / 0.01 = 50 more steps.
  EXPECT_NEAR(steps - firstHalf, 50, 2) << "the other 0.5 of progress in 0.01 steps";
  EXPECT_NEAR(frames, 30, 1) << "still half a second of scaled time";
}

}  // namespace
