#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include "engine/render/ParticleSystem.h"
#include "game/play/Wheel.h"

// A puff of dust under each wheel that touches down after the vehicle has
// been off the ground for at least minAirTime (scaled seconds). Wheels that
// follow within landingWindow seconds of the first puff too.
class LandingDust : public Behaviour {
 public:
  std::vector<Ref<Wheel>> wheels;
  Ref<ParticleSystem> dust;
  float minAirTime = 0.3f;
  float landingWindow = 0.2f;
  int countPerWheel = 8;

  void OnEnable() override;
  void Update() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("wheels", &LandingDust::wheels);
    f.Add("dust", &LandingDust::dust);
    f.Add("minAirTime", &LandingDust::minAirTime);
    f.Add("landingWindow", &LandingDust::landingWindow);
    f.Add("countPerWheel", &LandingDust::countPerWheel);
  }

 private:
  std::vector<bool> wasOn_;
  float airTime_ = 0.0f;
  float windowLeft_ = 0.0f;
};
