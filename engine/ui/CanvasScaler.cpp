/*
 * Computes a canvas scale from the screen size and applies it to the canvas on the same object.
 * Handle pushes the result, and OnDisable puts the factor back to 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_ > 0.0f ? scaleFactor_ : 1.0f;
  const Vector2 ref = referenceResolution_;
  // A degenerate reference or screen cannot be matched; keep 1 rather than
  // produce an infinite or NaN scale.
  if (ref.x <= 0.0f || ref.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
  const float sx = screen.x / ref.x;
  const float sy = screen.y / ref.y;
  switch (screenMatchMode_) {
    case ScreenMatchMode::Expand:
      return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
      return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      const float m = Mathf::Clamp01(matchWidthOrHeight_);
      const float lw = std::log2(sx);
      const float lh = std::log2(sy);
      // Blending exponents gives a geometric mean: factors 2 and 1 at m = 0.5 have logs 1 and 0,
      // so the result is 2 to the 0.5, about 1.41 rather than 1.5.
      return std::exp2(lw + (lh - lw) * m);
    }
  }
}

void CanvasScaler::Handle(Vector2 screen) {
  Canvas* canvas = GetComponent<Canvas>();
  // Nested canvases already inherit the scale of the one above.
  if (!canvas || !canvas->isTopLevel()) return;
  canvas->SetScaleFactor(ComputeScaleFactor(screen));
  canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
}

void CanvasScaler::OnDisable() {
  if (Canvas* canvas = GetComponent<Canvas>()) canvas->SetScaleFactor(1.0f);
}
