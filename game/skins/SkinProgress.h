#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class AvatarData;

// The result screen's panel that shows how close the player is to the next
// skin: its icon, a gauge easing from the progress before the cleared stage
// to the progress after it, and a percentage that counts along.
class SkinProgress : public Behaviour {
 public:
  Ref<Text> progressText;
  Ref<Image> gauge;
  Ref<Transform> iconPivot;

  // prev: the previous skin's unlock value; stage: cleared stages after this goal.
  void Show(int prev, int stage, const AvatarData& avatarData, std::function<void()> callback);
  void Hide();

  // Progress toward value from prev after cleared stages, in [0, 1].
  static float Progress(int prev, int value, int cleared);
  // "40%": the integer part of p * 100 + 0.001.
  static std::string PercentText(float p);

  template <class F>
  static void Fields(F& f) {
    f.Add("progressText", &SkinProgress::progressText);
    f.Add("gauge", &SkinProgress::gauge);
    f.Add("iconPivot", &SkinProgress::iconPivot);
  }

 private:
  void Display(float p);
};
