/*
 * Angle and rotation helpers on plain 2D values; TargetAngle is the base that the position form
 * builds on, and the random forms draw one angle and pass it to the matching Rotate.
 */
#include "game/toolkit/Vector2Extensions.h"

#include <cmath>

#include "game/toolkit/PlatformRandom.h"

float Vector2Extensions::TargetAngle(Vector2 vector, Vector2 targetVector) {
  const Vector2 v = vector.normalized();
  const Vector2 t = targetVector.normalized();
  // Passing cross(t, v) and dot(t, v) makes clockwise positive: v = (0, 1), t = (1, 0) gives
  // atan2(1, 0), which is 90 degrees.
  return std::atan2(t.x * v.y - t.y * v.x, t.x * v.x + t.y * v.y) * Rad2Deg;
}

float Vector2Extensions::ForwardToTargetPositionAngle(Vector2 position, Vector2 forward, Vector2 targetPosition) {
  return TargetAngle(forward, targetPosition - position);
}

Vector2 Vector2Extensions::RotateRad(Vector2 v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vector2 Vector2Extensions::RandomRotateDeg(Vector2 v, float randomAngle) {
  return RotateDeg(v, PlatformRandom::Range(-randomAngle, randomAngle));
}

Vector2 Vector2Extensions::RandomRotateRad(Vector2 v, float randomAngle) {
  return RotateRad(v, PlatformRandom::Range(-randomAngle, randomAngle));
}
