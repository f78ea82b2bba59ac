/*
 * Rotates, rounds and measures 3D vectors without keeping state. Degree forms convert once and
 * call the Rad forms, and the XZ angle functions drop y and hand the rest to
 * Vector2Extensions::TargetAngle, so height differences have no effect on them. The cone functions
 * draw from the shared generator, so a call moves its sequence on.
 */
#include "game/toolkit/Vector3Extensions.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/toolkit/PlatformRandom.h"
#include "game/toolkit/Vector2Extensions.h"

Vector3 Vector3Extensions::Round(Vector3 p, Vector3 q) {
  // nearbyint follows the default rounding mode: to nearest, ties to even.
  return {std::nearbyint(p.x + q.x), std::nearbyint(p.y + q.y), std::nearbyint(p.z + q.z)};
}

// Works per component, so one NaN doesn't discard the other two; infinities pass through
// unchanged.
Vector3 Vector3Extensions::FixIfNaN(Vector3 v) {
  return {std::isnan(v.x) ? 0.0f : v.x, std::isnan(v.y) ? 0.0f : v.y, std::isnan(v.z) ? 0.0f : v.z};
}

Vector3 Vector3Extensions::RotateXDeg(Vector3 v, float a) { return RotateXRad(v, a * Vector2Extensions::Deg2Rad); }
Vector3 Vector3Extensions::RotateYDeg(Vector3 v, float a) { return RotateYRad(v, a * Vector2Extensions::Deg2Rad); }
Vector3 Vector3Extensions::RotateZDeg(Vector3 v, float a) { return RotateZRad(v, a * Vector2Extensions::Deg2Rad); }

Vector3 Vector3Extensions::RotateXRad(Vector3 v, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}

// A positive angle turns +z towards +x: (0, 0, 1) at 90 degrees becomes (1, 0, 0).
Vector3 Vector3Extensions::RotateYRad(Vector3 v, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {v.z * s + v.x * c, v.y, v.z * c - v.x * s};
}

Vector3 Vector3Extensions::RotateZRad(Vector3 v, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// The nesting runs inside out and rotations don't commute, so swapping two calls changes the
// result.
Vector3 Vector3Extensions::Rotate(Vector3 v, Vector3 e) {
  return RotateYDeg(RotateXDeg(RotateZDeg(v, e.z), e.x), e.y);
}

float Vector3Extensions::ForwardToVectorXZAngle(Vector3 forward, Vector3 vector) {
  return Vector2Extensions::TargetAngle({forward.x, forward.z}, {vector.x, vector.z});
}

float Vector3Extensions::ForwardToVectorXZAngle(Vector2 forward, Vector3 vector) {
  return Vector2Extensions::TargetAngle(forward, {vector.x, vector.z});
}

float Vector3Extensions::ForwardToTargetPositionXZAngle(Vector3 position, Vector3 forward, Vector3 targetPosition) {
  return ForwardToVectorXZAngle(forward, targetPosition - position);
}

float Vector3Extensions::ForwardToTargetPositionXZAngle(Vector3 position, Vector2 forward, Vector3 targetPosition) {
  return ForwardToVectorXZAngle(forward, targetPosition - position);
}

// With v along forward and up perpendicular to it, the result stays within conicAngle of forward.
// The tilt is uniform in angle, not in area, so results crowd towards the axis. The tilt is drawn
// before the spin, and swapping the draws changes the results for a given generator state.
Vector3 Vector3Extensions::RandomInsideCone(Vector3 v, Vector3 up, Vector3 forward, float conicAngle) {
  const Vector3 tilted = Quaternion::AngleAxis(PlatformRandom::Range(0.0f, conicAngle), up) * v;
  return Quaternion::AngleAxis(PlatformRandom::Range(0.0f, 360.0f), forward) * tilted;
}

Vector3 Vector3Extensions::RandomInsideCone(Vector3 v, const Transform* node, float conicAngle) {
  return RandomInsideCone(v, node->up(), node->forward(), conicAngle);
}
