/*
 * Runs callbacks over later frames or physics steps. The coroutines in the unnamed namespace hold
 * the timing loops, while the public Call methods build one and give it to Run, which starts it on
 * the host and returns its handle. Some loops add up the engine's step lengths; the real-time ones
 * measure from a stored start. Callbacks are moved into the coroutine's own parameters, so they
 * live as long as the routine does.
 */
#include "game/toolkit/TimedCallExtensions.h"

#include <climits>
#include <stdexcept>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {
using Act = TimedCallExtensions::Act;
using ActFloat = TimedCallExtensions::ActFloat;
using ActInt = TimedCallExtensions::ActInt;

RoutineHandle Run(Behaviour* host, Routine routine) {
  // Without a host the routine is dropped before its first step, so not even act(0) runs, and the
  // caller gets an empty handle.
  if (!host) {
    Log::Error("TimedCallExtensions: a timed call needs a host behaviour");
    return {};
  }
  return host->StartRoutine(std::move(routine));
}

double RealNow() { return Time::realtimeSinceStartupAsDouble(); }

// Truncation toward zero; what has no int value (NaN, infinities, overflow)
// reads as the smallest int instead of undefined behaviour.
int TruncateToInt(float q) {
  // The test is written as a negated range because NaN fails both comparisons and so lands here
  // too. 2147483648 is exact as a float, while the largest int is not.
  if (!(q > -2147483648.0f && q < 2147483648.0f)) return INT_MIN;
  return static_cast<int>(q);
}

// These four share one signature so that StepLerp can take its clock as a function pointer and
// read it anew on every step.
float FrameStep() { return Time::deltaTime(); }
float SmoothStep() { return Time::smoothDeltaTime(); }
float FixedStep() { return Time::fixedDeltaTime(); }
float FixedUnscaledStep() { return Time::fixedUnscaledDeltaTime(); }

// One body for the four lerps that add up a clock's steps.
Routine StepLerp(float duration, ActFloat act, Act callback, float (*step)(), bool onPhysicsStep) {
  // t is the share of duration done. With duration 2 and steps of 0.5, act gets 0, 0.25, 0.5, 0.75
  // and 1.
  float t = 0.0f;
  // This runs before the first wait, so the caller has not yet received the handle when act is
  // first called.
  act(0.0f);
  for (;;) {
    if (onPhysicsStep)
      co_await NextFixedStep();
    else
      co_await NextFrame();
    // A zero step adds nothing: with duration 0 it would make t NaN for good.
    if (const float dt = step(); dt != 0.0f) t += dt / duration;
    // The end is tested before act sees t, so an overshoot such as 1.07 is not passed on. With
    // duration 0 the first positive step makes t infinite and ends the lerp here.
    if (t >= 1.0f) {
      act(1.0f);
      callback();
      co_return;
    }
    act(t);
  }
}

Routine WaitOneFrame(Act act) {
  co_await NextFrame();
  act();
}

Routine WaitFrames(int frameCount, Act act) {
  // A count of zero or less skips the loop, and act then runs inside the starting call.
  for (int i = 0; i < frameCount; ++i) co_await NextFrame();
  act();
}

Routine WaitOneFixed(Act act) {
  co_await NextFixedStep();
  act();
}

Routine WaitFixed(int frameCount, Act act) {
  for (int i = 0; i < frameCount; ++i) co_await NextFixedStep();
  act();
}

Routine WaitScaled(float seconds, Act act) {
  co_await WaitSeconds(seconds);
  act();
}

Routine WaitScaledProgress(ActFloat act, float seconds, Act callback) {
  float t = 0.0f;
  act(0.0f);
  for (;;) {
    co_await NextFrame();
    t += Time::deltaTime();
    // act comes before the end test, so it sees the overshoot: with seconds 1 and steps of 0.4 it
    // gets about 0.4, 0.8 and 1.2, then the callback follows.
    act(t);
    if (t >= seconds) {
      callback();
      co_return;
    }
  }
}

Routine WaitRealtime(ActFloat act, float seconds, Act callback) {
  // The start stays a double and is subtracted before the narrowing to float, so short spans keep
  // their precision however long the program has run.
  const double start = RealNow();
  act(0.0f);
  for (;;) {
    co_await NextFrame();
    const float e = static_cast<float>(RealNow() - start);
    if (e >= seconds) {
      act(seconds);
      callback();
      co_return;
    }
    act(e);
  }
}

Routine LerpRealtime(float duration, ActFloat act, Act callback) {
  const double start = RealNow();
  act(0.0f);
  for (;;) {
    co_await NextFrame();
    const float e = static_cast<float>(RealNow() - start);
    // Testing before the division also covers duration 0, which ends on the first frame after the
    // start without dividing.
    if (e >= duration) {
      act(1.0f);
      callback();
      co_return;
    }
    act(e / duration);
  }
}

Routine Timer(float firstTime, float interval, ActInt action, float seconds, Act callback) {
  // A non-positive interval would tick for ever inside one frame.
  if (!(interval > 0.0f)) throw std::invalid_argument("CallTimer: the interval must be positive");
  float t = 0.0f;
  // firstTime is a head start on the first tick, not a delay: 0.75 with an interval of 1 brings
  // that tick after 0.25 seconds.
  float timer = firstTime;
  int counter = 1;
  for (;;) {
    co_await NextFrame();
    const float dt = Time::deltaTime();
    t += dt;
    timer += dt;
    // A long frame catches up on its missed ticks. From timer 0, an interval of 0.5 and a step of
    // 1.25 give two actions and leave 0.25 for the next frame.
    while (timer >= interval) {
      const float rest = timer - interval;
      if (!(rest < timer)) break;  // interval too small to change timer in float
      timer = rest;
      ++counter;
      action(counter);
    }
    // Ticks due in the last frame are delivered before the callback, because the end is tested
    // after the loop.
    if (t >= seconds) {
      callback();
      co_return;
    }
  }
}

Routine TimerRealtime(ActInt action, float interval, float seconds, Act callback) {
  const double start = RealNow();
  // counter holds the index last reported; 0 matches the action(1) made at the start.
  int counter = 0;
  action(1);
  for (;;) {
    co_await NextFrame();
    const float e = static_cast<float>(RealNow() - start);
    // The index comes from the total elapsed time, so ticks that no frame landed on are skipped:
    // interval 0.5 at 1.7 seconds gives k = 3 and action(4), whatever was reported before.
    const int k = TruncateToInt(e / interval);
    if (k != counter) {
      counter = k;
      action(k + 1);  // k is below 2^31, so this cannot overflow
    }
    if (e >= seconds) {
      callback();
      co_return;
    }
  }
}
}  // namespace

RoutineHandle TimedCallExtensions::CallWaitForOneFrame(Behaviour* host, Act act) {
  return Run(host, WaitOneFrame(std::move(act)));
}

RoutineHandle TimedCallExtensions::CallWaitForFrame(Behaviour* host, int frameCount, Act act) {
  return Run(host, WaitFrames(frameCount, std::move(act)));
}

RoutineHandle TimedCallExtensions::CallWaitForOneFixedUpdate(Behaviour* host, Act act) {
  return Run(host, WaitOneFixed(std::move(act)));
}

RoutineHandle TimedCallExtensions::CallWaitForFixedUpdate(Behaviour* host, int frameCount, Act act) {
  return Run(host, WaitFixed(frameCount, std::move(act)));
}

RoutineHandle TimedCallExtensions::CallWaitForSeconds(Behaviour* host, float seconds, Act act) {
  return Run(host, WaitScaled(seconds, std::move(act)));
}

RoutineHandle TimedCallExtensions::CallWaitForSeconds(Behaviour* host, float seconds, ActFloat act, Act callback) {
  return Run(host, WaitScaledProgress(std::move(act), seconds, std::move(callback)));
}

RoutineHandle TimedCallExtensions::CallWaitForRealTimeSeconds(Behaviour* host, float seconds, Act callback) {
  // WaitRealtime calls act on every frame, so it needs a callable that does nothing rather than an
  // empty function.
  return Run(host, WaitRealtime(ActionExtensions::EmptyActionFloat(), seconds, std::move(callback)));
}

RoutineHandle TimedCallExtensions::CallWaitForRealTimeSeconds(Behaviour* host, float seconds, ActFloat act,
                                                              Act callback) {
  return Run(host, WaitRealtime(std::move(act), seconds, std::move(callback)));
}

RoutineHandle TimedCallExtensions::CallLerp(Behaviour* host, float duration, ActFloat act, Act callback) {
  return Run(host, DoCallLerp(duration, std::move(act), std::move(callback)));
}

RoutineHandle TimedCallExtensions::CallFixedLerp(Behaviour* host, float duration, ActFloat act, Act callback) {
  return Run(host, DoCallFixedLerp(duration, std::move(act), std::move(callback)));
}

RoutineHandle TimedCallExtensions::CallFixedLerpRealTime(Behaviour* host, float duration, ActFloat act, Act callback) {
  return Run(host, DoCallFixedLerpRealTime(duration, std::move(act), std::move(callback)));
}

RoutineHandle TimedCallExtensions::CallLerpSmooth(Behaviour* host, float duration, ActFloat act, Act callback) {
  return Run(host, DoCallLerpSmooth(duration, std::move(act), std::move(callback)));
}

RoutineHandle TimedCallExtensions::CallLerpRealtime(Behaviour* host, float duration, ActFloat act, Act callback) {
  return Run(host, DoCallLerpRealtime(duration, std::move(act), std::move(callback)));
}

RoutineHandle TimedCallExtensions::CallTimer(Behaviour* host, float seconds, float interval, ActInt action,
                                             Act callback) {
  // Starting the timer at zero makes the first tick wait one full interval.
  return Run(host, Timer(0.0f, interval, std::move(action), seconds, std::move(callback)));
}

RoutineHandle TimedCallExtensions::CallTimer(Behaviour* host, float seconds, float firstTime, float interval,
                                             ActInt action, Act callback) {
  return Run(host, Timer(firstTime, interval, std::move(action), seconds, std::move(callback)));
}

RoutineHandle TimedCallExtensions::CallTimerRealtime(Behaviour* host, float seconds, float interval, ActInt action,
                                                     Act callback) {
  return Run(host, TimerRealtime(std::move(action), interval, seconds, std::move(callback)));
}

// The handle comes by value, so the caller's own copy is not cleared by the stop.
void TimedCallExtensions::SafeStopRoutine(Behaviour* /*host*/, RoutineHandle handle) {
  // The handle alone names the routine, and it is generational: a stale one
  // (routine over, slot reused) stops nothing. The host is not touched, so a
  // host that is already gone is no danger.
  if (!handle || !Engine::HasCurrent()) return;
  Engine::Current().routines().Stop(handle);
}

Routine TimedCallExtensions::DoCallLerp(float duration, ActFloat act, Act callback) {
  return StepLerp(duration, std::move(act), std::move(callback), &FrameStep, false);
}

Routine TimedCallExtensions::DoCallFixedLerp(float duration, ActFloat act, Act callback) {
  return StepLerp(duration, std::move(act), std::move(callback), &FixedStep, true);
}

// This still waits for physics steps; only the length added per step is the unscaled one.
Routine TimedCallExtensions::DoCallFixedLerpRealTime(float duration, ActFloat act, Act callback) {
  return StepLerp(duration, std::move(act), std::move(callback), &FixedUnscaledStep, true);
}

Routine TimedCallExtensions::DoCallLerpSmooth(float duration, ActFloat act, Act callback) {
  return StepLerp(duration, std::move(act), std::move(callback), &SmoothStep, false);
}

// Real time is measured from a start point instead of being summed from steps, hence a body apart
// from StepLerp.
Routine TimedCallExtensions::DoCallLerpRealtime(float duration, ActFloat act, Act callback) {
  return LerpRealtime(duration, std::move(act), std::move(callback));
}
