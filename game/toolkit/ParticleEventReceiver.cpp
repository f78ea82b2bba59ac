/*
 * Awake fixes the wait from the emitters, OnEnable starts a timed call that invokes onEnd, and
 * OnDisable stops that call through the stored handle.
 */
#include "game/toolkit/ParticleEventReceiver.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/toolkit/ParticleLifetime.h"
#include "game/toolkit/TimedCallExtensions.h"

void ParticleEventReceiver::Awake() {
  interval_ = 0.0f;
  for (ParticleSystem* e : ParticleLifetime::Emitters(gameObject())) {
    // Emitters with curve lifetimes are skipped; if there are no others, interval_ stays 0.
    const auto mode = e->startLifetime.mode;
    if (mode == ParticleCurveMode::Constant || mode == ParticleCurveMode::TwoConstants)
      interval_ = std::max(interval_, ParticleLifetime::GetMax(e->startLifetime));
  }
}

void ParticleEventReceiver::OnEnable() {
  wait_ = TimedCallExtensions::CallWaitForSeconds(this, interval_, [this] { onEnd.Invoke(); });
}

void ParticleEventReceiver::OnDisable() { TimedCallExtensions::SafeStopRoutine(this, wait_); }
