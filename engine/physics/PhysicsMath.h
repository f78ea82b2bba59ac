#pragma once
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"

// Small helpers shared by the physics sources; no Box2D here.
namespace physics_math {

// The 2D angle (radians, counter-clockwise) of a rotation about z.
inline float ZAngle(const Quaternion& q) {
  return std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
}
inline Quaternion FromZAngle(float radians) {
  return {0.0f, 0.0f, std::sin(radians * 0.5f), std::cos(radians * 0.5f)};
}
// `angle` moved by whole turns to lie within half a turn of `near`, so a
// body's accumulated angle does not jump (a weld would unwind the turn).
inline float NearestTurn(float angle, float near) {
  constexpr float kTwoPi = 6.28318530718f;
  return near + std::remainder(angle - near, kTwoPi);
}
inline bool Finite(float v) { return std::isfinite(v); }
inline bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// A 2D affine map: p' = [a c; b d] p + (tx, ty).
struct Affine2 {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  float MaxScale() const { return std::fmax(std::hypot(a, b), std::hypot(c, d)); }
  bool Near(const Affine2& o, float eps) const {
    return std::fabs(a - o.a) <= eps && std::fabs(b - o.b) <= eps && std::fabs(c - o.c) <= eps &&
           std::fabs(d - o.d) <= eps && std::fabs(tx - o.tx) <= eps * (1.0f + std::fabs(tx)) &&
           std::fabs(ty - o.ty) <= eps * (1.0f + std::fabs(ty));
  }
};

}  // namespace physics_math
