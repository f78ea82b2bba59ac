/*
 * ChangeRotation stores the starting rotation and angle, and Apply recomputes the turn from them
 * on each step.
 */
#include "game/toolkit/RotateToZ.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

void RotateToZ::Apply(float l) {
  // The angle itself is scaled, so 720 makes two full turns.
  transform()->SetRotation(fromQuaternion * Quaternion::Euler(0.0f, 0.0f, Mathf::Clamp01(l) * targetAngle));
}

void RotateToZ::ChangeRotation(float angle, float seconds, Act callback, EasingType type) {
  fromQuaternion = transform()->rotation();
  targetAngle = angle;
  Begin([this](float l) { Apply(l); }, seconds, std::move(callback), type);
}
