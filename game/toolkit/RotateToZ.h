#pragma once
#include "engine/math/Quaternion.h"
#include "game/toolkit/SomethingTo.h"

// Turns its object by targetAngle degrees about its z axis, from the world
// rotation it had when the tween began.
class RotateToZ : public SomethingTo {
 public:
  Quaternion fromQuaternion;
  float targetAngle = 0.0f;

  void ChangeRotation(float targetAngle, float interval, Act callback, EasingType easingType);
  void ChangeRotation(float targetAngle, float interval, EasingType easingType) {
    ChangeRotation(targetAngle, interval, ActionExtensions::EmptyAction(), easingType);
  }

  template <class F>
  static void Fields(F& f) {
    SomethingTo::Fields(f);
    f.Add("targetAngle", &RotateToZ::targetAngle);
  }

 protected:
  void PlayFields(float seconds, Act callback) override { ChangeRotation(targetAngle, seconds, std::move(callback), easingType); }
  // Turning back undoes the turn.
  void SwapFields() override { targetAngle = -targetAngle; }

 private:
  void Apply(float l);
};
