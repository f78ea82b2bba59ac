#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Transform;

// Value helpers on 3D vectors. Angles in degrees unless the name says Rad.
struct Vector3Extensions {
  static constexpr Vector3 upright{0.8509035f, 0.8509035f, 0.0f};
  static constexpr Vector3 upleft{-0.8509035f, 0.8509035f, 0.0f};
  static constexpr Vector3 downright{0.8509035f, -0.8509035f, 0.0f};
  static constexpr Vector3 downleft{-0.8509035f, -0.8509035f, 0.0f};

  static Vector2 ToVector2(Vector3 v) { return {v.x, v.y}; }
  static Vector2 ToVector2XZ(Vector3 v) { return {v.x, v.z}; }
  static float MagnitudeNotSqrt(Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
  static Vector3 Center(Vector3 p, Vector3 q) { return p + (q - p) * 0.5f; }
  static bool NearCheck(Vector3 p, Vector3 q, float max) { return MagnitudeNotSqrt(p - q) <= max * max; }
  static bool NearCheck(Vector3 p, Vector3 q, float min, float max) {
    const float d = MagnitudeNotSqrt(p - q);
    return min * min <= d && d <= max * max;
  }
  static bool NearCheckX(Vector3 p, Vector3 q, float max) { return (p.x - q.x) * (p.x - q.x) <= max * max; }
  static bool NearCheckY(Vector3 p, Vector3 q, float max) { return (p.y - q.y) * (p.y - q.y) <= max * max; }
  static bool NearCheckZ(Vector3 p, Vector3 q, float max) { return (p.z - q.z) * (p.z - q.z) <= max * max; }
  static Vector3 Mul(Vector3 p, Vector3 q) { return {p.x * q.x, p.y * q.y, p.z * q.z}; }
  static Vector3 Div(Vector3 p, Vector3 q) { return {p.x / q.x, p.y / q.y, p.z / q.z}; }
  // The one with the strictly smaller (larger) squared length, else q.
  static Vector3 Min(Vector3 p, Vector3 q) { return MagnitudeNotSqrt(p) < MagnitudeNotSqrt(q) ? p : q; }
  static Vector3 Max(Vector3 p, Vector3 q) { return MagnitudeNotSqrt(p) > MagnitudeNotSqrt(q) ? p : q; }
  // Components of p + q rounded to whole numbers, halves to even.
  static Vector3 Round(Vector3 p, Vector3 q);
  static Vector3 FixIfNaN(Vector3 v);

  static Vector3 SetX(Vector3 v, float f) { return {f, v.y, v.z}; }
  static Vector3 SetY(Vector3 v, float f) { return {v.x, f, v.z}; }
  static Vector3 SetZ(Vector3 v, float f) { return {v.x, v.y, f}; }
  static Vector3 AddX(Vector3 v, float f) { return {v.x + f, v.y, v.z}; }
  static Vector3 AddY(Vector3 v, float f) { return {v.x, v.y + f, v.z}; }
  static Vector3 AddZ(Vector3 v, float f) { return {v.x, v.y, v.z + f}; }
  static Vector3 MulX(Vector3 v, float f) { return {v.x * f, v.y, v.z}; }
  static Vector3 MulY(Vector3 v, float f) { return {v.x, v.y * f, v.z}; }
  static Vector3 MulZ(Vector3 v, float f) { return {v.x, v.y, v.z * f}; }

  static Vector3 RotateXDeg(Vector3 v, float a);
  static Vector3 RotateXRad(Vector3 v, float a);
  static Vector3 RotateYDeg(Vector3 v, float a);
  static Vector3 RotateYRad(Vector3 v, float a);
  static Vector3 RotateZDeg(Vector3 v, float a);
  static Vector3 RotateZRad(Vector3 v, float a);
  // About z, then x, then y, by the angles of eulerAngles.
  static Vector3 Rotate(Vector3 v, Vector3 eulerAngles);

  // TargetAngle of the two projected on (x, z).
  static float ForwardToVectorXZAngle(Vector3 forward, Vector3 vector);
  // A 2D forward is already the projection: its (x, y) stand for (x, z).
  static float ForwardToVectorXZAngle(Vector2 forward, Vector3 vector);
  static float ForwardToTargetPositionXZAngle(Vector3 position, Vector3 forward, Vector3 targetPosition);
  static float ForwardToTargetPositionXZAngle(Vector3 position, Vector2 forward, Vector3 targetPosition);

  // v turned about up by a shared-generator angle in [0, conicAngle], then
  // about forward by one in [0, 360].
  static Vector3 RandomInsideCone(Vector3 v, Vector3 up, Vector3 forward, float conicAngle);
  static Vector3 RandomInsideCone(Vector3 v, const Transform* node, float conicAngle);
};
