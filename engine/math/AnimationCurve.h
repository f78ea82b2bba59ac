/*
 * Evaluates a scalar curve over time by finding the two keys around t and blending their values
 * and slopes. The key constructor and AddKey sort the keys, which the binary search in Evaluate
 * depends on. The list is public, so code that edits it directly must keep the order itself.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  template <class F>
  static void Fields(F& f) {
    f.Add("time", &Keyframe::time);
    f.Add("value", &Keyframe::value);
    f.Add("inTangent", &Keyframe::inTangent);
    f.Add("outTangent", &Keyframe::outTangent);
  }
};

enum class WrapMode { Clamp = 0, Loop = 1, PingPong = 2 };

// Cubic Hermite curve through keys sorted by time. Outside the keys it
// holds (Clamp), repeats (Loop) or mirrors (PingPong).
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys) : keys(std::move(keys)) { Sort(); }

  std::vector<Keyframe> keys;
  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

  int length() const { return static_cast<int>(keys.size()); }
  // A key at an existing time does not replace the old one; it is placed after it.
  void AddKey(Keyframe k) {
    keys.push_back(k);
    Sort();
  }
  void AddKey(float time, float value) { AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

  float Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1) return keys[0].value;
    const float t0 = keys.front().time, t1 = keys.back().time, len = t1 - t0;
    if (t < t0) t = Wrap(t, t0, len, preWrapMode);
    if (t > t1) t = Wrap(t, t0, len, postWrapMode);
    // Finds the first key strictly later than t, so a time exactly on a key starts the segment to
    // its right. At the last key there is none, and its value is returned below.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    if (it == keys.begin()) return keys.front().value;
    if (it == keys.end()) return keys.back().value;
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;  // stepped
    const float u = (t - a.time) / dt, u2 = u * u, u3 = u2 * u;
    const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    // Tangents are slopes per unit of time, so dt scales them to the segment. Keys (0, 0) and (2,
    // 10) with flat tangents at t = 0.5 give u = 0.25, h01 = 0.15625 and a result of 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
  }

  static AnimationCurve Linear(float t0, float v0, float t1, float v1) {
    // Using the chord's slope at both ends makes the cubic a straight line.
    float s = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0.0f, s}, {t1, v1, s, 0.0f}});
  }
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
  }
  static AnimationCurve Constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v, 0.0f, 0.0f}, {t1, v, 0.0f, 0.0f}});
  }

  template <class F>
  static void Fields(F& f) {
    f.Add("keys", &AnimationCurve::keys);
    f.Add("preWrapMode", &AnimationCurve::preWrapMode);
    f.Add("postWrapMode", &AnimationCurve::postWrapMode);
  }

 private:
  void Sort() {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  }
  // With t0 = 1 and len = 2, t = 4.5 becomes 2.5 for Loop (3.5 repeats to 1.5) and 1.5 for
  // PingPong (3.5 is past 2, so 4 - 3.5 = 0.5).
  static float Wrap(float t, float t0, float len, WrapMode m) {
    if (len <= 0.0f || m == WrapMode::Clamp) return std::clamp(t, t0, t0 + len);
    float r = Mathf::Repeat(t - t0, m == WrapMode::Loop ? len : len * 2.0f);
    if (m == WrapMode::PingPong && r > len) r = 2.0f * len - r;
    return t0 + r;
  }
};
