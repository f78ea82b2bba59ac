/*
 * Sets a gauge's fraction at once, or over time through a routine whose handle is kept so that a
 * later animation can stop it.
 */
#include "game/toolkit/GaugeParent.h"

#include "engine/math/Mathf.h"
#include "game/toolkit/TimedCallExtensions.h"

void GaugeParent::Initialize(float p) {
  TimedCallExtensions::SafeStopRoutine(this, handle_);
  handle_ = {};
  Measure();
  UpdateGauge(p);
}

void GaugeParent::GaugeAnimation(float from, float to, float duration) {
  Measure();
  if (!gameObject()->activeInHierarchy()) {
    UpdateGauge(to);
    return;
  }
  TimedCallExtensions::SafeStopRoutine(this, handle_);
  // The closing call writes the end value itself, free of rounding from the interpolation.
  handle_ = TimedCallExtensions::CallLerpSmooth(
      this, duration, [this, from, to](float l) { UpdateGauge(from + Mathf::Clamp01(l) * (to - from)); },
      [this, to] { UpdateGauge(to); });
}
