#pragma once
#include "engine/ui/Text.h"

// A ticker: the text enters from its parent's right edge at triple speed,
// rests at the left for 2 s, slides out to the left, and after 0.5 s starts
// over. Scaled time; it restarts each time it is enabled.
class AutoScrollText : public Text {
 public:
  float speed = 100.0f;  // anchored-position units per second

  void Awake() override;
  void OnEnable() override;

  template <class F>
  static void Fields(F& f) {
    Text::Fields(f);
    f.Add("speed", &AutoScrollText::speed);
  }

 private:
  Routine Scroll();
  void SetX(float x);
  float parentWidth_ = 0.0f;
};
