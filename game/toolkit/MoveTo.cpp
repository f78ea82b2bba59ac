/*
 * Runs the position tween: ChangePosition stores the two ends and hands Begin a callback, through
 * which Apply sets the blended world position.
 */
#include "game/toolkit/MoveTo.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

void MoveTo::Awake() { initializePosition_ = transform()->position(); }

void MoveTo::Apply(float l) {
  // Clamping keeps the object on the segment between the ends even when l leaves 0..1.
  transform()->SetPosition(fromPosition + (targetPosition - fromPosition) * Mathf::Clamp01(l));
}

void MoveTo::ChangePosition(Vector3 target, float seconds, Act callback, EasingType type) {
  ChangePosition(transform()->position(), target, seconds, std::move(callback), type);
}

void MoveTo::ChangePosition(Vector3 from, Vector3 target, float seconds, Act callback, EasingType type) {
  fromPosition = from;
  targetPosition = target;
  Begin([this](float l) { Apply(l); }, seconds, std::move(callback), type);
}
