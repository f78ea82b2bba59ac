#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneEvent.h"

// Raises onEnd each time it has been enabled for the largest start lifetime
// of the emitters on its object and descendants (scaled time); disabling it
// cancels the wait. Only constant start lifetimes (one or two) count.
class ParticleEventReceiver : public Behaviour {
 public:
  SceneEvent<> onEnd;

  SceneEvent<>& OnEnd() { return onEnd; }
  float Interval() const { return interval_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("onEnd", &ParticleEventReceiver::onEnd);
  }

 private:
  float interval_ = 0.0f;
  RoutineHandle wait_;
};
