/*
 * Waits out the longest lifetime among the object's emitters, then runs the callback and destroys
 * the object.
 */
#include "game/toolkit/ParticleDestroyer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/toolkit/ParticleLifetime.h"
#include "game/toolkit/TimedCallExtensions.h"

void ParticleDestroyer::Start() {
  lifetime_ = 0.0f;
  // With no emitters the wait stays at zero seconds.
  for (ParticleSystem* e : ParticleLifetime::Emitters(gameObject()))
    lifetime_ = std::max(lifetime_, ParticleLifetime::EffectLifetime(*e));
  TimedCallExtensions::CallWaitForSeconds(this, lifetime_, [this] {
    if (callback_) callback_();
    Object::Destroy(gameObject());
  });
}
