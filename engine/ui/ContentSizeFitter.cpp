/*
 * Resizes a rectangle along one axis at a time to the minimum or preferred size that LayoutUtility
 * reports for it.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"

void ContentSizeFitter::Awake() { EnsureRectTransform(gameObject()); }

void ContentSizeFitter::Fit(int axis) {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  const FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
  if (!rt || mode == FitMode::Unconstrained) return;
  const float size =
      mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
  const Rect r = rt->rect();
  // An axis that already has the wanted size is left alone, so repeated layout passes do not set
  // it again.
  if ((axis == 0 ? r.width : r.height) == size) return;
  rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}
