#pragma once
#include <string>

#include "engine/ui/Text.h"

// A UI text that counts its kept float to a new value.
class TextWithCountUpFloat : public Text {
 public:
  float value = 0.0f;

  void ChangeValue(const std::string& format, float newValue);
  // On an inactive object: toValue at once, and the kept value stays.
  void CountUpAnimation(const std::string& format, float toValue, float duration);

  template <class F>
  static void Fields(F& f) {
    Text::Fields(f);
    f.Add("value", &TextWithCountUpFloat::value);
  }

 private:
  RoutineHandle handle_;
};
