/*
 * Compares each wheel's contact with the frame before and emits dust beneath those that just
 * touched down, provided the flight was long enough or another wheel landed moments ago.
 */
#include "game/play/LandingDust.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/play/Wheel.h"

void LandingDust::OnEnable() {
  wasOn_.assign(wheels.size(), true);  // a vehicle placed on the ground has not landed
  airTime_ = 0.0f;
  windowLeft_ = 0.0f;
}

void LandingDust::Update() {
  if (wasOn_.size() != wheels.size()) wasOn_.assign(wheels.size(), true);
  bool anyOn = false;
  for (size_t i = 0; i < wheels.size(); ++i) {
    Wheel* w = wheels[i].Get();
    const bool on = w && w->IsOnObject();
    anyOn = anyOn || on;
    if (on && !wasOn_[i] && (airTime_ >= minAirTime || windowLeft_ > 0.0f)) {
      if (windowLeft_ <= 0.0f) windowLeft_ = landingWindow;
      if (ParticleSystem* ps = dust.Get())
        ps->EmitAt(w->transform()->position() - Vector3(0, w->Radius(), 0), countPerWheel);
    }
    wasOn_[i] = on;
  }
  windowLeft_ = windowLeft_ > 0.0f ? windowLeft_ - Time::deltaTime() : 0.0f;
  // Updated after the loop, so wheels landing in the same frame all see the full flight time. One
  // wheel on the ground is enough to zero it; later wheels then rely on windowLeft_.
  airTime_ = anyOn ? 0.0f : airTime_ + Time::deltaTime();
}
