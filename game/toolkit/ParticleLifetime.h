#pragma once
#include <vector>

#include "engine/render/ParticleSystem.h"

class GameObject;

// How long particle effects last, worked out from their emitters' settings
// (the estimate the effect lifetime components wait for).
class ParticleLifetime {
 public:
  // Largest value a setting can take: the constant, the upper constant, or
  // the largest key of the curve(s) from 0 up; the multiplier is not applied.
  static float GetMax(const MinMaxCurve& value);
  // Largest start lifetime + duration, plus what enabled sub-emitters add:
  // a death sub-emitter adds its own lifetime, a birth one raises the total
  // to its own when that is larger.
  static float EffectLifetime(const ParticleSystem& emitter);
  // The emitter on the object and those among its active descendants.
  static std::vector<ParticleSystem*> Emitters(const GameObject* root);

 private:
  static float EffectLifetime(const ParticleSystem& emitter, int depth);
};
