#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// Value helpers on 2D vectors. Angles in degrees unless the name says Rad.
struct Vector2Extensions {
  // Degrees to radians and back, as single-precision constants.
  static constexpr float Deg2Rad = 0.017453292f;
  static constexpr float Rad2Deg = 57.29578f;

  // Signed angle from vector to targetVector in [-180, 180], positive when the
  // target lies clockwise; 0 when either is (near) zero.
  static float TargetAngle(Vector2 vector, Vector2 targetVector);
  static float ForwardToTargetPositionAngle(Vector2 position, Vector2 forward, Vector2 targetPosition);
  static float Cross(Vector2 p, Vector2 q) { return p.x * q.y - p.y * q.x; }
  static float Dot(Vector2 p, Vector2 q) { return p.x * q.x + p.y * q.y; }
  static float MagnitudeNotSqrt(Vector2 v) { return v.x * v.x + v.y * v.y; }
  static bool NearCheck(Vector2 p, Vector2 q, float max) { return MagnitudeNotSqrt(p - q) <= max * max; }
  // Counter-clockwise.
  static Vector2 RotateDeg(Vector2 v, float angle) { return RotateRad(v, angle * Deg2Rad); }
  static Vector2 RotateRad(Vector2 v, float angle);
  // By an angle from the shared generator in [-randomAngle, randomAngle].
  static Vector2 RandomRotateDeg(Vector2 v, float randomAngle);
  static Vector2 RandomRotateRad(Vector2 v, float randomAngle);
  static Vector3 ToVector3XZ(Vector2 v) { return {v.x, 0.0f, v.y}; }
  static Vector2 SetX(Vector2 v, float f) { return {f, v.y}; }
  static Vector2 SetY(Vector2 v, float f) { return {v.x, f}; }
  static Vector2 Set(Vector2, float f) { return {f, f}; }
  static Vector2 AddX(Vector2 v, float f) { return {v.x + f, v.y}; }
  static Vector2 AddY(Vector2 v, float f) { return {v.x, v.y + f}; }
  static Vector2 Add(Vector2 v, float f) { return {v.x + f, v.y + f}; }
  static Vector2 MulX(Vector2 v, float f) { return {v.x * f, v.y}; }
  static Vector2 MulY(Vector2 v, float f) { return {v.x, v.y * f}; }
  static Vector2 Mul(Vector2 v, float f) { return {v.x * f, v.y * f}; }
  static Vector2 Mul(Vector2 p, Vector2 q) { return {p.x * q.x, p.y * q.y}; }
  static Vector2 Div(Vector2 p, Vector2 q) { return {p.x / q.x, p.y / q.y}; }
};
