#pragma once
#include "engine/core/Component.h"

// Deactivates its object each time it has been enabled for as long as the
// particle effect on it and its descendants runs (largest start lifetime
// plus duration; sub-emitters not counted), in scaled time.
class ParticleDisabler : public Behaviour {
 public:
  float interval = 0.0f;  // worked out at creation

  void Awake() override;
  void OnEnable() override;
};
