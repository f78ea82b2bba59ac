#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include "engine/render/ParticleSystem.h"

// Sparkles along the stroke while the player draws it: the emitter follows
// the stroke's newest point and emits only while the pen is down.
class StrokeSparkle : public Behaviour {
 public:
  Ref<ParticleSystem> sparkle;

  void LateUpdate() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("sparkle", &StrokeSparkle::sparkle);
  }
};
