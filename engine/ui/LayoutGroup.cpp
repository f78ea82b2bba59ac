/*
 * Gathers the children a group places, keeps its totals per axis, and turns positions measured
 * from the top left into anchors, size and anchored position. The horizontal input step refills
 * rectChildren_, and the list stays as it is until that step runs again, so it has to come before
 * any placement that reads it.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"

void LayoutGroup::Awake() { EnsureRectTransform(gameObject()); }

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  for (const auto& child : gameObject()->children()) {
    if (!child->activeInHierarchy()) continue;
    auto* rt = dynamic_cast<RectTransform*>(child->transform());
    if (!rt || LayoutUtility::IgnoresLayout(rt)) continue;
    rectChildren_.push_back(rt);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(childAlignment_);
  // The anchor value is read as a 3 by 3 grid, row by row: the remainder is the column, the
  // quotient the row. Value 5 gives 2 * 0.5 = 1 across and 1 * 0.5 = 0.5 down.
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float required) const {
  const RectTransform* rt = rectTransform();
  const Rect r = rt ? rt->rect() : Rect{};
  const float size = axis == 0 ? r.width : r.height;
  const float pad = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  // Goes negative when the content is larger than the padded space. With size 100, padding 10 on
  // both sides, required 100 and alignment 0.5, surplus is -20 and the content starts at 10 - 10 =
  // 0.
  const float surplus = size - pad - required;
  return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

namespace {
void Place(RectTransform* child, int axis, float pos, const float* size) {
  Vector2 amin = child->anchorMin(), amax = child->anchorMax();
  Vector2 sd = child->sizeDelta(), ap = child->anchoredPosition();
  const Vector2 pivot = child->pivot();
  // Top-left anchoring: x grows rightwards from the left, y downwards from the top.
  if (axis == 0) {
    amin.x = amax.x = 0.0f;
    if (size) sd.x = *size;
    ap.x = pos + sd.x * pivot.x;
  } else {
    amin.y = amax.y = 1.0f;
    if (size) sd.y = *size;
    // Anchored y grows upwards, hence the signs. With pos 10, height 20 and pivot.y 0.5 the result
    // is -10 - 10 = -20.
    ap.y = -pos - sd.y * (1.0f - pivot.y);
  }
  // Only real changes are written: the pass runs every frame.
  if (amin.x != child->anchorMin().x || amin.y != child->anchorMin().y || amax.x != child->anchorMax().x ||
      amax.y != child->anchorMax().y)
    child->SetAnchors(amin, amax);
  if (sd.x != child->sizeDelta().x || sd.y != child->sizeDelta().y) child->SetSizeDelta(sd);
  if (ap.x != child->anchoredPosition().x || ap.y != child->anchoredPosition().y) child->SetAnchoredPosition(ap);
}
}  // namespace

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) { Place(child, axis, pos, nullptr); }

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  Place(child, axis, pos, &size);
}
