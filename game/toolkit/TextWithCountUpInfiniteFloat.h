#pragma once
#include <string>

#include "engine/ui/Text.h"
#include "game/toolkit/InfiniteFloat.h"

// A UI text that counts a big number, written by its display settings.
class TextWithCountUpInfiniteFloat : public Text {
 public:
  InfiniteFloat value;
  bool isFloat = true;
  bool isChineseNumerals = false;
  unsigned int decimalCount = 1;
  int minUnitIndex = 3;

  void ChangeValue(const std::string& format, const InfiniteFloat& newValue);
  // On an inactive object: toValue at once, and the kept value stays.
  void CountUpAnimation(const std::string& format, const InfiniteFloat& toValue, float duration);
  // v's text by the display settings.
  std::string NumberText(const InfiniteFloat& v) const;

  template <class F>
  static void Fields(F& f) {
    Text::Fields(f);
    f.Add("isFloat", &TextWithCountUpInfiniteFloat::isFloat);
    f.Add("isChineseNumerals", &TextWithCountUpInfiniteFloat::isChineseNumerals);
    f.Add("decimalCount", &TextWithCountUpInfiniteFloat::decimalCount);
    f.Add("minUnitIndex", &TextWithCountUpInfiniteFloat::minUnitIndex);
  }

 private:
  void Show(const std::string& format, const InfiniteFloat& v) { SetText(CompositeFormat(format, v)); }
  std::string CompositeFormat(const std::string& format, const InfiniteFloat& v) const;
  RoutineHandle handle_;
};
