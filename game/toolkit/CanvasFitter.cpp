/*
 * Switches the canvas scaler's match value by screen shape. Awake has to run before Fit, because
 * it stores the designed match that Fit restores.
 */
#include "game/toolkit/CanvasFitter.h"

#include "game/toolkit/ScreenExtensions.h"

CanvasScaler* CanvasFitter::Scaler() {
  return canvasScaler.Get() ? canvasScaler.Get() : GetComponent<CanvasScaler>();
}

void CanvasFitter::Awake() {
  CanvasScaler* s = Scaler();
  if (!s) return;
  // Kept before the narrow-screen rule overwrites it.
  designedMatch_ = s->matchWidthOrHeight();
  if (ScreenExtensions::IsNarrowScreen()) s->SetMatchWidthOrHeight(0.0f);
}

void CanvasFitter::Fit() {
  CanvasScaler* s = Scaler();
  // A negative value means that no designed match has been stored yet.
  if (!s || designedMatch_ < 0.0f) return;
  s->SetMatchWidthOrHeight(ScreenExtensions::IsNarrowScreen() ? 0.0f : designedMatch_);
}

void CanvasFitter::FitHeight() {
  if (CanvasScaler* s = Scaler()) s->SetMatchWidthOrHeight(1.0f);
}
