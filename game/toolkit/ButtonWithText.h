#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// A button whose label is a property of its own.
class ButtonWithText : public Button {
 public:
  Ref<Text> textObject;

  std::string text() const;
  void SetText(std::string value);

  template <class F>
  static void Fields(F& f) {
    Button::Fields(f);
    f.Add("textObject", &ButtonWithText::textObject);
    f.Method("SetText", &ButtonWithText::SetText);
  }
};
