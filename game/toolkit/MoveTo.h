/*
 * Holds the two end positions of a tween whose timing and easing are handled by SomethingTo.
 * ChangePosition overwrites the ends with its arguments, while PlayFields uses the stored ones.
 * The position noted in Awake is kept apart from them, so it still tells where the object began
 * after any number of tweens.
 */
#pragma once
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/toolkit/SomethingTo.h"

// Tweens its object's world position.
class MoveTo : public SomethingTo {
 public:
  Vector3 fromPosition;
  Vector3 targetPosition;

  void Awake() override;
  // The world position at creation.
  Vector3 InitializePosition() const { return initializePosition_; }

  void ChangePosition(Vector3 target, float interval, Act callback, EasingType easingType);
  void ChangePosition(Vector3 target, float interval, EasingType easingType) {
    ChangePosition(target, interval, ActionExtensions::EmptyAction(), easingType);
  }
  void ChangePosition(Vector3 from, Vector3 target, float interval, Act callback, EasingType easingType);
  void ChangePosition(Vector3 from, Vector3 target, float interval, EasingType easingType) {
    ChangePosition(from, target, interval, ActionExtensions::EmptyAction(), easingType);
  }

  template <class F>
  static void Fields(F& f) {
    SomethingTo::Fields(f);
    f.Add("fromPosition", &MoveTo::fromPosition);
    f.Add("targetPosition", &MoveTo::targetPosition);
  }

 protected:
  void PlayFields(float seconds, Act callback) override {
    // Puts the object at the start at once instead of leaving it where it was until the tween's
    // first update.
    transform()->SetPosition(fromPosition);
    ChangePosition(fromPosition, targetPosition, seconds, std::move(callback), easingType);
  }
  // Exchanging the ends makes the next PlayFields run the opposite way.
  void SwapFields() override { std::swap(fromPosition, targetPosition); }

 private:
  void Apply(float l);
  Vector3 initializePosition_;
};
