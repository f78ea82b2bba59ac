/*
 * Supplies the shared tween with a world-rotation blend; starting from code overwrites both stored
 * ends, while playing the fields reuses them.
 */
#include "game/toolkit/RotateTo.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

void RotateTo::Apply(float l) {
  transform()->SetRotation(Quaternion::Lerp(fromQuaternion, targetQuaternion, l));
}

void RotateTo::ChangeRotation(Quaternion target, float seconds, Act callback, EasingType type) {
  fromQuaternion = transform()->rotation();
  targetQuaternion = target;
  Begin([this](float l) { Apply(l); }, seconds, std::move(callback), type);
}

void RotateTo::PlayFields(float seconds, Act callback) {
  // ChangeRotation takes its start from the transform, so the object must stand at fromQuaternion
  // first.
  transform()->SetRotation(fromQuaternion);
  ChangeRotation(targetQuaternion, seconds, std::move(callback), easingType);
}
