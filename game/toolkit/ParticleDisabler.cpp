/*
 * Awake measures the emitters under the object once, and every enable then starts a timer of that
 * length whose callback switches the object off.
 */
#include "game/toolkit/ParticleDisabler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/toolkit/ParticleLifetime.h"
#include "game/toolkit/TimedCallExtensions.h"

void ParticleDisabler::Awake() {
  interval = 0.0f;
  for (ParticleSystem* e : ParticleLifetime::Emitters(gameObject()))
    interval = std::max(interval, ParticleLifetime::GetMax(e->startLifetime) + e->duration);
}

void ParticleDisabler::OnEnable() {
  TimedCallExtensions::CallWaitForSeconds(this, interval, [this] { gameObject()->SetActive(false); });
}
