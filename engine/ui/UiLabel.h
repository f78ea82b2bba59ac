#pragma once
#include "engine/ui/Text.h"

// The richer screen-space label: a Text with its own outline, a rim of
// outlineWidth canvas units in outlineColor drawn under the letters.
class UiLabel : public Text {
 public:
  float outlineWidth() const { return outlineWidth_; }
  void SetOutlineWidth(float w) { outlineWidth_ = w < 0.0f ? 0.0f : w; }
  Color outlineColor() const { return outlineColor_; }
  void SetOutlineColor(Color c) { outlineColor_ = c; }

  void PopulateMesh(UIMesh& mesh) override;

  template <class F>
  static void Fields(F& f) {
    Text::Fields(f);
    f.Property("outlineWidth", &UiLabel::outlineWidth, &UiLabel::SetOutlineWidth);
    f.Add("outlineColor", &UiLabel::outlineColor_);
  }

 private:
  float outlineWidth_ = 0.0f;
  Color outlineColor_ = Color::black();
};
