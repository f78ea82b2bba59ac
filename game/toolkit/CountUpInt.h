#pragma once
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Mathf.h"
#include "game/toolkit/ActionExtensions.h"
#include "game/toolkit/CompositeFormat.h"
#include "game/toolkit/TimedCallExtensions.h"

// The integer count-up shared by the text components (Base is one of the
// platform's text types: it has SetText and is a Behaviour).
template <class Base>
class CountUpInt : public Base {
 public:
  int value = 0;

  // Shows value at once.
  void ChangeValue(const std::string& format, int newValue) {
    TimedCallExtensions::SafeStopRoutine(this, handle_);
    value = newValue;
    this->SetText(CompositeFormat::Format(format, static_cast<int64_t>(value)));
  }

  // From the kept value to toValue on smoothed scaled time; the last text
  // shows toValue exactly. On an inactive object: toValue at once, and the
  // kept value stays.
  void CountUpAnimation(const std::string& format, int toValue, float duration,
                        std::function<void()> callback = ActionExtensions::EmptyAction()) {
    TimedCallExtensions::SafeStopRoutine(this, handle_);
    handle_ = {};
    const int old = value;
    if (!this->gameObject()->activeInHierarchy()) {
      this->SetText(CompositeFormat::Format(format, static_cast<int64_t>(toValue)));
      callback();
      return;
    }
    handle_ = TimedCallExtensions::CallLerpSmooth(
        this, duration,
        [this, format, old, toValue](float l) {
          // In double, which holds every int exactly (float does not above
          // 2^24), and the end is the target itself.
          const double span = static_cast<double>(toValue) - old;
          value = l >= 1.0f ? toValue : Truncate(old + static_cast<double>(Mathf::Clamp01(l)) * span);
          this->SetText(CompositeFormat::Format(format, static_cast<int64_t>(value)));
        },
        std::move(callback));
  }

  template <class F>
  static void Fields(F& f) {
    Base::Fields(f);
    f.Add("value", &CountUpInt::value);
  }

 private:
  // Toward zero, held inside int: a value beyond int's range has no int cast.
  static int Truncate(double v) {
    if (std::isnan(v)) return 0;
    const double t = std::trunc(v);
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
  }

  RoutineHandle handle_;
};
