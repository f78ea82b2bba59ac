#pragma once
#include <string>

#include "engine/ui/Text.h"

// A text that counts a shown number from an old value to a new one on
// smoothed scaled time; it keeps no value of its own.
class TextWithCountUp : public Text {
 public:
  void CountUpAnimation(const std::string& format, int oldCount, int count, float duration);
  void CountUpAnimation(const std::string& format, float oldCount, float count, float duration);

  template <class F>
  static void Fields(F& f) {
    Text::Fields(f);
  }

 private:
  RoutineHandle handle_;
};
