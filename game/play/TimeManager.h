#pragma once
#include "engine/core/Routine.h"
#include "game/shell/SingletonBehaviour.h"

// Slow motion: switches the global time scale at once and eases the fixed
// physics step along with it over real time, so physics keeps stepping at
// its normal real-time rate while the game runs slowly.
class TimeManager : public SingletonBehaviour<TimeManager> {
 public:
  float smoothTime = 1.0f;  // duration of the fixed-step easing, real seconds
  float beginRate = 0.0f;   // share of the way to the new step taken at once, [0, 1]

  void Awake() override;

  bool IsSlow() const;
  void ChangeTimeScale(float timeScale);
  void Reset();
  // Time scale 0 at once; the fixed step and any easing are left alone.
  void Stop();

  float defaultTimeScale() const { return defaultTimeScale_; }
  float defaultFixedDeltaTime() const { return defaultFixedDeltaTime_; }

  template <class F>
  static void Fields(F& f) {
    f.Add("smoothTime", &TimeManager::smoothTime);
    f.Add("beginRate", &TimeManager::beginRate);
    f.Method("ChangeTimeScale", &TimeManager::ChangeTimeScale);
    f.Method("Reset", &TimeManager::Reset);
  }

 private:
  float defaultTimeScale_ = 1.0f;
  float defaultFixedDeltaTime_ = 0.02f;
  RoutineHandle smoothChangeRoutine_;
};
