/*
 * Supplies two shared easing curves and scans a curve's keys for bounds. The bounds look at key
 * values only, so a segment that swings past its keys is not noticed.
 */
#include "game/toolkit/CurveExtensions.h"

#include <algorithm>
#include <limits>

// Two keys with flat tangents make the Hermite segment exactly 3u² − 2u³.
const AnimationCurve& CurveExtensions::Smooth01() {
  // Built on the first call and shared by reference afterwards. At 0.25 it gives 0.1875 - 0.03125
  // = 0.15625.
  static const AnimationCurve curve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  return curve;
}

const AnimationCurve& CurveExtensions::Smooth10() {
  static const AnimationCurve curve = AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f);
  return curve;
}

float CurveExtensions::GetMax(const AnimationCurve& curve) {
  float m = 0.0f;
  for (const Keyframe& k : curve.keys) m = std::max(m, k.value);
  return m;
}

float CurveExtensions::GetMin(const AnimationCurve& curve) {
  float m = std::numeric_limits<float>::max();
  for (const Keyframe& k : curve.keys) m = std::min(m, k.value);
  return m;
}
