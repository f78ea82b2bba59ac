#include "game/toolkit/CanvasFitter.h"

#include "game/toolkit/ScreenExtensions.h"

void CanvasFitter::Awake() {
  CanvasScaler* s = canvasScaler.Get() ? canvasScaler.Get() : GetComponent<CanvasScaler>();
  if (s && ScreenExtensions::IsNarrowScreen()) s->SetMatchWidthOrHeight(0.0f);
}
