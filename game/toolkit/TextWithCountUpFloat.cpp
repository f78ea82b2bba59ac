/*
 * Keeps a float and shows it, either set at once or moved there by a smoothed lerp; both ways
 * first stop the count in progress.
 */
#include "game/toolkit/TextWithCountUpFloat.h"

#include "engine/math/Mathf.h"
#include "game/toolkit/CompositeFormat.h"
#include "game/toolkit/TimedCallExtensions.h"

void TextWithCountUpFloat::ChangeValue(const std::string& format, float newValue) {
  TimedCallExtensions::SafeStopRoutine(this, handle_);
  value = newValue;
  SetText(CompositeFormat::Format(format, static_cast<double>(value)));
}

void TextWithCountUpFloat::CountUpAnimation(const std::string& format, float toValue, float duration) {
  TimedCallExtensions::SafeStopRoutine(this, handle_);
  handle_ = {};
  if (!gameObject()->activeInHierarchy()) {
    SetText(CompositeFormat::Format(format, static_cast<double>(toValue)));
    return;
  }
  // The start is copied because the steps overwrite value. A count begun while another stands at
  // 40 goes on from 40.
  const float old = value;
  handle_ = TimedCallExtensions::CallLerpSmooth(this, duration, [this, format, old, toValue](float l) {
    value = old + Mathf::Clamp01(l) * (toValue - old);
    SetText(CompositeFormat::Format(format, static_cast<double>(value)));
  });
}
