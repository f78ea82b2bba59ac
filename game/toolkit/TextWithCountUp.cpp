/*
 * Shows a number in a text and counts it from an old value to a new one. Each overload hands a
 * smooth lerp two closures, one for the in-between values and one that writes the exact target at
 * the end. Both keep their routine in the same handle, so a new count replaces a running one of
 * either kind. On an inactive object no routine would run, so the target is shown at once.
 */
#include "game/toolkit/TextWithCountUp.h"

#include "engine/math/Mathf.h"
#include "game/toolkit/CompositeFormat.h"
#include "game/toolkit/TimedCallExtensions.h"

void TextWithCountUp::CountUpAnimation(const std::string& format, int oldCount, int count, float duration) {
  if (!gameObject()->activeInHierarchy()) {
    SetText(CompositeFormat::Format(format, static_cast<int64_t>(count)));
    return;
  }
  // A stopped count ends without its end callback, so its old target cannot overwrite the new
  // count.
  TimedCallExtensions::SafeStopRoutine(this, handle_);
  handle_ = TimedCallExtensions::CallLerpSmooth(
      this, duration,
      [this, format, oldCount, count](float l) {
        // In double, which holds every int exactly; the end callback shows count itself.
        const double v = oldCount + static_cast<double>(Mathf::Clamp01(l)) * (static_cast<double>(count) - oldCount);
        // The cast cuts toward zero: from 10 to 20 at l = 0.55, v is about 15.5 and 15 is shown.
        SetText(CompositeFormat::Format(format, static_cast<int64_t>(v)));
      },
      [this, format, count] { SetText(CompositeFormat::Format(format, static_cast<int64_t>(count))); });
}

void TextWithCountUp::CountUpAnimation(const std::string& format, float oldCount, float count, float duration) {
  if (!gameObject()->activeInHierarchy()) {
    SetText(CompositeFormat::Format(format, static_cast<double>(count)));
    return;
  }
  TimedCallExtensions::SafeStopRoutine(this, handle_);
  handle_ = TimedCallExtensions::CallLerpSmooth(
      this, duration,
      [this, format, oldCount, count](float l) {
        SetText(CompositeFormat::Format(format, static_cast<double>(oldCount + Mathf::Clamp01(l) * (count - oldCount))));
      },
      [this, format, count] { SetText(CompositeFormat::Format(format, static_cast<double>(count))); });
}
