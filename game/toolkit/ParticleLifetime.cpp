/*
 * Turns emitter settings into durations in seconds. GetMax reduces a curve setting to one number,
 * EffectLifetime adds the emitter's duration and walks its sub-emitters recursively, and Emitters
 * collects the particle systems to measure.
 */
#include "game/toolkit/ParticleLifetime.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/toolkit/CurveExtensions.h"

float ParticleLifetime::GetMax(const MinMaxCurve& v) {
  switch (v.mode) {
    case ParticleCurveMode::Constant:
      return v.constant;
    case ParticleCurveMode::Curve:
      return CurveExtensions::GetMax(v.curve);
    case ParticleCurveMode::TwoCurves:
      return std::max(CurveExtensions::GetMax(v.curve), CurveExtensions::GetMax(v.curveMin));
    case ParticleCurveMode::TwoConstants:
      return v.constantMax;
  }
  return v.constant;
}

float ParticleLifetime::EffectLifetime(const ParticleSystem& e) { return EffectLifetime(e, 0); }

float ParticleLifetime::EffectLifetime(const ParticleSystem& e, int depth) {
  float total = GetMax(e.startLifetime) + e.duration;
  // A chain of sub-emitters that leads back to itself has no end; it is cut.
  if (!e.subEmittersEnabled || depth >= 8) return total;
  // Subs apply in list order: with 5 s of its own, a death sub of 2 s gives 7, and a birth sub of
  // 6 s after it leaves 7.
  for (const auto& s : e.subEmitters) {
    const ParticleSystem* sub = s.emitter.Get();
    // An unset sub-emitter reference adds nothing.
    if (!sub) continue;
    if (s.type == ParticleSystemSubEmitterType::Death) {
      total += EffectLifetime(*sub, depth + 1);
    } else if (s.type == ParticleSystemSubEmitterType::Birth) {
      total = std::max(total, EffectLifetime(*sub, depth + 1));
    }
  }
  return total;
}

std::vector<ParticleSystem*> ParticleLifetime::Emitters(const GameObject* root) {
  // A null root gives an empty list, so callers can loop without a check.
  return root ? root->GetComponentsInChildren<ParticleSystem>() : std::vector<ParticleSystem*>();
}
