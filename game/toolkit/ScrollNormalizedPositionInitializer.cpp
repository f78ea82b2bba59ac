/*
 * Sets a scroll view's starting position from firstIndex and the number of active children in its
 * content; without a ScrollRect or content it does nothing.
 */
#include "game/toolkit/ScrollNormalizedPositionInitializer.h"

#include "engine/ui/ScrollRect.h"

void ScrollNormalizedPositionInitializer::Start() {
  ScrollRect* scroll = GetComponent<ScrollRect>();
  RectTransform* content = scroll ? scroll->content() : nullptr;
  if (!content) return;
  int n = 0;
  for (int i = 0; i < content->childCount(); ++i)
    if (content->GetChild(i)->gameObject()->activeSelf()) ++n;
  // One item or none: nothing to scroll to (and n − 1 would divide by 0).
  if (n < 2) return;
  // With firstIndex 1 and five active items p is 2 / 4 = 0.5.
  const float p = static_cast<float>(firstIndex + 1) / static_cast<float>(n - 1);
  if (initializeHorizontal) scroll->SetHorizontalNormalizedPosition(p);
  if (initializeVertical) scroll->SetVerticalNormalizedPosition(1.0f - p);
}
