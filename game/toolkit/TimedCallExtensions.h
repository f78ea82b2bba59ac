#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/toolkit/ActionExtensions.h"

// Timed calls: each starts one frame-stepped routine on a host behaviour and
// returns its handle. The contract every caller relies on:
//   - step 0 runs inside the starting call (a lerp calls act(0) before it returns);
//   - a lerp's last act gets exactly 1 and the callback follows at once;
//   - a routine ends silently (no act, no callback) when its host is disabled,
//     deactivated or destroyed, or when it is stopped;
//   - scaled-time routines stand still at time scale 0; the real-time ones go on.
// An empty callback fails the routine at the step that would call it (the
// scheduler logs it); pass the ActionExtensions empties instead.
class TimedCallExtensions {
 public:
  using Act = std::function<void()>;
  using ActFloat = std::function<void(float)>;
  using ActInt = std::function<void(int)>;

  // Waits.
  static RoutineHandle CallWaitForOneFrame(Behaviour* host, Act act);
  static RoutineHandle CallWaitForFrame(Behaviour* host, int frameCount, Act act);
  static RoutineHandle CallWaitForOneFixedUpdate(Behaviour* host, Act act);
  static RoutineHandle CallWaitForFixedUpdate(Behaviour* host, int frameCount, Act act);
  static RoutineHandle CallWaitForSeconds(Behaviour* host, float seconds, Act act);
  // act gets the elapsed scaled seconds, unclamped: the last value may exceed seconds.
  static RoutineHandle CallWaitForSeconds(Behaviour* host, float seconds, ActFloat act, Act callback);
  static RoutineHandle CallWaitForRealTimeSeconds(Behaviour* host, float seconds, Act callback);
  // act gets the elapsed real seconds; the last value is exactly seconds.
  static RoutineHandle CallWaitForRealTimeSeconds(Behaviour* host, float seconds, ActFloat act, Act callback);

  // Lerps: act gets progress 0 .. exactly 1.
  static RoutineHandle CallLerp(Behaviour* host, float duration, ActFloat act,
                                Act callback = ActionExtensions::EmptyAction());
  static RoutineHandle CallFixedLerp(Behaviour* host, float duration, ActFloat act,
                                     Act callback = ActionExtensions::EmptyAction());
  static RoutineHandle CallFixedLerpRealTime(Behaviour* host, float duration, ActFloat act,
                                             Act callback = ActionExtensions::EmptyAction());
  static RoutineHandle CallLerpSmooth(Behaviour* host, float duration, ActFloat act,
                                      Act callback = ActionExtensions::EmptyAction());
  static RoutineHandle CallLerpRealtime(Behaviour* host, float duration, ActFloat act,
                                        Act callback = ActionExtensions::EmptyAction());

  // Timers: action gets tick numbers counted from 2 (1 stands for the start).
  static RoutineHandle CallTimer(Behaviour* host, float seconds, float interval, ActInt action,
                                 Act callback = ActionExtensions::EmptyAction());
  static RoutineHandle CallTimer(Behaviour* host, float seconds, float firstTime, float interval, ActInt action,
                                 Act callback = ActionExtensions::EmptyAction());
  // action(1) at once, then at most one call per frame with the current tick number.
  static RoutineHandle CallTimerRealtime(Behaviour* host, float seconds, float interval, ActInt action, Act callback);

  // Stops the routine; an empty or finished handle is fine.
  static void SafeStopRoutine(Behaviour* host, RoutineHandle handle);

  // The lerp bodies, unstarted, for callers that run one inside a routine of
  // their own: co_await WaitRoutine(host->StartRoutine(DoCallLerp(...))).
  static Routine DoCallLerp(float duration, ActFloat act, Act callback = ActionExtensions::EmptyAction());
  static Routine DoCallFixedLerp(float duration, ActFloat act, Act callback = ActionExtensions::EmptyAction());
  static Routine DoCallFixedLerpRealTime(float duration, ActFloat act, Act callback = ActionExtensions::EmptyAction());
  static Routine DoCallLerpSmooth(float duration, ActFloat act, Act callback = ActionExtensions::EmptyAction());
  static Routine DoCallLerpRealtime(float duration, ActFloat act, Act callback = ActionExtensions::EmptyAction());
};
