#pragma once
#include <functional>

#include "engine/core/Component.h"

// Destroys its whole object once the particle effect on it and its
// descendants has run out (estimated from their settings, scaled time),
// calling the callback first.
class ParticleDestroyer : public Behaviour {
 public:
  void SetCallback(std::function<void()> callback) { callback_ = std::move(callback); }
  // The estimate waited for (known from the first frame on).
  float lifetime() const { return lifetime_; }
  void Start() override;

 private:
  std::function<void()> callback_;
  float lifetime_ = 0.0f;
};
