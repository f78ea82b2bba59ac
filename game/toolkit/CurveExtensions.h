#pragma once
#include "engine/math/AnimationCurve.h"

// Shared smooth curves on [0, 1] and key-value bounds of a curve.
class CurveExtensions {
 public:
  // 3u² − 2u³, flat at both ends; holds 0 before 0 and 1 after 1.
  static const AnimationCurve& Smooth01();
  // 1 − (3u² − 2u³); holds 1 before 0 and 0 after 1.
  static const AnimationCurve& Smooth10();

  // Largest key value, never below 0 (a curve of negative keys gives 0).
  static float GetMax(const AnimationCurve& curve);
  // Smallest key value; a curve without keys gives the largest float.
  static float GetMin(const AnimationCurve& curve);
};
