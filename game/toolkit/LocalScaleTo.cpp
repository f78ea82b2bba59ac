/*
 * Runs the scale tween: ChangeLocalScale stores the two ends and hands Begin a callback, through
 * which Apply sets the blended scale.
 */
#include "game/toolkit/LocalScaleTo.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

void LocalScaleTo::Apply(float l) {
  // Clamping keeps the scale between the two ends even when l leaves 0..1.
  transform()->SetLocalScale(fromLocalScale + (targetLocalScale - fromLocalScale) * Mathf::Clamp01(l));
}

void LocalScaleTo::ChangeLocalScale(Vector3 target, float seconds, Act callback, EasingType type) {
  ChangeLocalScale(transform()->localScale(), target, seconds, std::move(callback), type);
}

void LocalScaleTo::ChangeLocalScale(Vector3 from, Vector3 target, float seconds, Act callback, EasingType type) {
  fromLocalScale = from;
  targetLocalScale = target;
  Begin([this](float l) { Apply(l); }, seconds, std::move(callback), type);
}
