/*
 * Shows a big number that is set at once or lerped from its kept value. Both paths reach the text
 * through Show, which joins the caller's format with the number as NumberText writes it.
 */
#include "game/toolkit/TextWithCountUpInfiniteFloat.h"

#include "engine/math/Mathf.h"
#include "game/toolkit/CompositeFormat.h"
#include "game/toolkit/TimedCallExtensions.h"

std::string TextWithCountUpInfiniteFloat::NumberText(const InfiniteFloat& v) const {
  // decimalCount and minUnitIndex matter only when both flags are false; the other three forms
  // ignore them.
  if (isFloat) return isChineseNumerals ? v.ToChineseNumerals() : v.ToString();
  return isChineseNumerals ? v.ToChineseNumeralsInt() : v.ToStringInt(decimalCount, minUnitIndex);
}

std::string TextWithCountUpInfiniteFloat::CompositeFormat(const std::string& format, const InfiniteFloat& v) const {
  // The leading :: is needed because the member function of the same name hides the class.
  return ::CompositeFormat::Format(format, NumberText(v));
}

void TextWithCountUpInfiniteFloat::ChangeValue(const std::string& format, const InfiniteFloat& newValue) {
  TimedCallExtensions::SafeStopRoutine(this, handle_);
  value = newValue;
  Show(format, value);
}

void TextWithCountUpInfiniteFloat::CountUpAnimation(const std::string& format, const InfiniteFloat& toValue,
                                                    float duration) {
  TimedCallExtensions::SafeStopRoutine(this, handle_);
  handle_ = {};
  if (!gameObject()->activeInHierarchy()) {
    Show(format, toValue);
    return;
  }
  const InfiniteFloat old = value;
  handle_ = TimedCallExtensions::CallLerpSmooth(this, duration, [this, format, old, toValue](float l) {
    // Storing each step lets a later count start from the number reached.
    value = InfiniteFloat::Lerp(old, toValue, Mathf::Clamp01(l));
    Show(format, value);
  });
}
