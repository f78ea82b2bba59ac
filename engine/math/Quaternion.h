/*
 * Builds, combines and applies rotations held as four floats. Products act right to left: in a *
 * b, b turns the vector first, which is how Euler gets its order. Inverse, Angle and vector
 * rotation assume unit length and do not check it; normalized restores it after drift.
 */
#pragma once
#include <cmath>

#include "engine/math/Vector3.h"

// Unit quaternion. Euler angles are degrees applied z, then x, then y, so a
// 2D rotation is Euler(0, 0, degrees).
struct Quaternion {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  static Quaternion Euler(float ex, float ey, float ez) {
    return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
  }
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }

  // Degrees in [0, 360), inverse of Euler.
  Vector3 eulerAngles() const {
    // The sine of the x angle, read from the rotation matrix terms this quaternion stands for.
    float sinX = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    // Near x = ±90 the y and z turns share one axis and cannot be told apart, so y takes the whole
    // turn and z is 0: Euler(90, 30, 10) reads back as about (90, 20, 0).
    if (std::fabs(sinX) >= 0.99999f) {
      ex = std::copysign(90.0f, sinX);
      ey = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * -Mathf::Rad2Deg;
      ez = 0.0f;
    } else {
      ex = std::asin(sinX) * Mathf::Rad2Deg;
      ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * Mathf::Rad2Deg;
      ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * Mathf::Rad2Deg;
    }
    return {Wrap(ex), Wrap(ey), Wrap(ez)};
  }

  Quaternion operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Expands q * v * inverse(q) into two cross products, which holds only for a unit quaternion.
  Vector3 operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  // The sign counts here: q and -q are the same rotation but compare unequal, while Angle gives 0
  // for them.
  bool operator==(const Quaternion& q) const { return Dot(*this, q) > 0.999999f; }
  bool operator!=(const Quaternion& q) const { return !(*this == q); }

  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
  static float Angle(const Quaternion& a, const Quaternion& b) {
    // Rounding can push the dot product above 1, where acos would return NaN.
    float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
  }
  Quaternion normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    return m > 1e-12f ? Quaternion{x / m, y / m, z / m, w / m} : identity();
  }
  // The component-wise blend at t (clamped to [0, 1]) along the shorter arc,
  // normalised (so not at a constant angular speed).
  static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // Negating b keeps its rotation but puts it on a's side, so the blend takes the shorter way.
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
  }

 private:
  static float Wrap(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to 360 itself, which lies outside the
    // range.
    return r >= 360.0f ? 0.0f : r;
  }
};
