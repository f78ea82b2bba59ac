/*
 * Holds the two end scales of a tween whose timing and easing are handled by SomethingTo. Callers
 * give the ends to ChangeLocalScale, or PlayFields starts from the stored ones. Both routes use
 * the same two fields, so a later PlayFields repeats the last ends given unless they are changed
 * or swapped.
 */
#pragma once
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/toolkit/SomethingTo.h"

// Tweens its object's local scale.
class LocalScaleTo : public SomethingTo {
 public:
  Vector3 fromLocalScale{1, 1, 1};
  Vector3 targetLocalScale{1, 1, 1};

  void ChangeLocalScale(Vector3 target, float interval, Act callback, EasingType easingType);
  // The overloads without a callback pass an empty action.
  void ChangeLocalScale(Vector3 target, float interval, EasingType easingType) {
    ChangeLocalScale(target, interval, ActionExtensions::EmptyAction(), easingType);
  }
  void ChangeLocalScale(Vector3 from, Vector3 target, float interval, Act callback, EasingType easingType);
  void ChangeLocalScale(Vector3 from, Vector3 target, float interval, EasingType easingType) {
    ChangeLocalScale(from, target, interval, ActionExtensions::EmptyAction(), easingType);
  }

  template <class F>
  static void Fields(F& f) {
    SomethingTo::Fields(f);
    f.Add("fromLocalScale", &LocalScaleTo::fromLocalScale);
    f.Add("targetLocalScale", &LocalScaleTo::targetLocalScale);
  }

 protected:
  // Shown from its first frame: the tween's first update only comes a frame later.
  void PlayFields(float seconds, Act callback) override {
    transform()->SetLocalScale(fromLocalScale);
    ChangeLocalScale(fromLocalScale, targetLocalScale, seconds, std::move(callback), easingType);
  }
  // Exchanging the ends makes the next PlayFields run the opposite way.
  void SwapFields() override { std::swap(fromLocalScale, targetLocalScale); }

 private:
  void Apply(float l);
};
