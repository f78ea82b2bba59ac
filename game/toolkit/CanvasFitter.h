#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasScaler.h"

// On tall screens the canvas scales to fit the width, so side-by-side
// controls keep their room. A portrait layout on a landscape or square
// screen fits the height instead (FitHeight), so nothing falls off the
// bottom; Fit goes back to the portrait rule.
class CanvasFitter : public Behaviour {
 public:
  Ref<CanvasScaler> canvasScaler;
  void Awake() override;
  void Fit();
  void FitHeight();
  template <class F>
  static void Fields(F& f) {
    f.Add("canvasScaler", &CanvasFitter::canvasScaler);
    f.Method("Fit", &CanvasFitter::Fit);
    f.Method("FitHeight", &CanvasFitter::FitHeight);
  }

 private:
  CanvasScaler* Scaler();
  float designedMatch_ = -1.0f;
};
