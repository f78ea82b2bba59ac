/*
 * Applies a new time scale at once and eases the fixed step toward the matching value. Targets
 * derive from the step saved in Awake, so repeated changes do not compound.
 */
#include "game/play/TimeManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/toolkit/FloatExtentions.h"
#include "game/toolkit/TimedCallExtensions.h"

void TimeManager::Awake() {
  defaultTimeScale_ = Time::timeScale();
  defaultFixedDeltaTime_ = Time::fixedDeltaTime();
}

bool TimeManager::IsSlow() const { return Time::timeScale() < 1.0f; }

void TimeManager::ChangeTimeScale(float timeScale) {
  Time::SetTimeScale(timeScale);
  // A running easing must end first, or two routines would both write the fixed step.
  TimedCallExtensions::SafeStopRoutine(this, smoothChangeRoutine_);
  smoothChangeRoutine_ = {};

  const float end = defaultFixedDeltaTime_ * timeScale;
  const float current = Time::fixedDeltaTime();
  // With a current step of 0.02, a target of 0.01 and beginRate 0.2, the easing starts at 0.018.
  const float begin = current + (end - current) * std::clamp(beginRate, 0.0f, 1.0f);
  smoothChangeRoutine_ = TimedCallExtensions::CallLerpRealtime(this, smoothTime, [begin, end](float f) {
    Time::SetFixedDeltaTime(begin + std::clamp(FloatExtentions::EaseOutCubic(f), 0.0f, 1.0f) * (end - begin));
  });
}

void TimeManager::Reset() { ChangeTimeScale(defaultTimeScale_); }

void TimeManager::Stop() { Time::SetTimeScale(0.0f); }
