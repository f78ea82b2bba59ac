#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

class RectTransform;

// The first-play hint: on the first stage, while play runs and until the
// player's first stroke, a hand draws a sample stroke over the draw area
// again and again, leaving a dotted trail. Once a stroke has started a path
// move the hint is put away for good (a flag in Settings_Data).
class FirstStrokeHint : public Behaviour {
 public:
  static inline const std::string ShownTag = "StrokeHintShown";

  Ref<RectTransform> hand;
  std::vector<Ref<RectTransform>> dots;  // trail marks, spread along the path
  std::vector<Vector2> path;             // anchored positions the hand passes
  float drawTime = 1.6f;                 // real seconds to draw the sample stroke
  float holdTime = 0.8f;                 // real seconds it stays drawn
  int stage = 1;                         // the stage that shows it

  void Start() override;
  void Update() override;

  // Whether the hint may still show (the flag is not yet stored).
  static bool Pending();
  // Stores the flag; storage failures are swallowed (the hint shows again).
  static void MarkShown();
  // The point a share t (0..1) along the polyline.
  static Vector2 PointAt(const std::vector<Vector2>& path, float t);

  template <class F>
  static void Fields(F& f) {
    f.Add("hand", &FirstStrokeHint::hand);
    f.Add("dots", &FirstStrokeHint::dots);
    f.Add("path", &FirstStrokeHint::path);
    f.Add("drawTime", &FirstStrokeHint::drawTime);
    f.Add("holdTime", &FirstStrokeHint::holdTime);
    f.Add("stage", &FirstStrokeHint::stage);
  }

 private:
  void Show(bool on);
  float clock_ = 0.0f;
  bool visible_ = true;
};
