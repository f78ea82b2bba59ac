/*
 * Start fits the object's anchors to the screen's safe area, once.
 */
#include "game/toolkit/SafeArea.h"

#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

void SafeArea::Start() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  if (!rt || w <= 0.0f || h <= 0.0f) return;
  const Rect safe = Screen::safeArea();
  // Anchors are fractions of the screen: y 50 and height 900 of 1000 give 0.05 and 0.95.
  rt->SetAnchorMin(Vector2(safe.x / w, safe.y / h));
  rt->SetAnchorMax(Vector2((safe.x + safe.width) / w, (safe.y + safe.height) / h));
}
