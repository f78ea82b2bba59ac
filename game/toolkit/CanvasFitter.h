#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasScaler.h"

// On tall screens the canvas scales to fit the width, so side-by-side
// controls keep their room.
class CanvasFitter : public Behaviour {
 public:
  Ref<CanvasScaler> canvasScaler;
  void Awake() override;
  template <class F>
  static void Fields(F& f) {
    f.Add("canvasScaler", &CanvasFitter::canvasScaler);
  }
};
