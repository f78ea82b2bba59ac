#pragma once
#include "engine/math/Quaternion.h"
#include "game/toolkit/SomethingTo.h"

// Tweens its object's world rotation along the shorter arc, blending the two
// rotations component-wise and normalising (clamped to the ends).
class RotateTo : public SomethingTo {
 public:
  // Both ends are overwritten by ChangeRotation, so the registered values last only until a
  // different turn is started.
  Quaternion fromQuaternion;
  Quaternion targetQuaternion;

  void ChangeRotation(Quaternion target, float interval, Act callback, EasingType easingType);
  void ChangeRotation(Quaternion target, float interval, EasingType easingType) {
    ChangeRotation(target, interval, ActionExtensions::EmptyAction(), easingType);
  }

  template <class F>
  static void Fields(F& f) {
    SomethingTo::Fields(f);
    f.Add("fromQuaternion", &RotateTo::fromQuaternion);
    f.Add("targetQuaternion", &RotateTo::targetQuaternion);
  }

 protected:
  void PlayFields(float seconds, Act callback) override;
  // Exchanging the ends makes the next PlayFields run the opposite way.
  void SwapFields() override { std::swap(fromQuaternion, targetQuaternion); }

 private:
  void Apply(float l);
};
