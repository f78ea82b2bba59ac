/*
 * Measures and places children in one line, for rows and columns alike. CalcAlongAxis stores the
 * totals of an axis, and SetChildrenAlongAxis compares them with the group's real size, so the
 * calculation must come first. Both take child sizes from ChildSizes, which keeps totals and
 * placement in agreement.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/Scratch.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                  float& flexible) const {
  if (!controls(axis)) {
    // An uncontrolled child has its own size as both minimum and preferred, so the space available
    // never changes what it counts for.
    min = preferred = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
    flexible = 0.0f;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Applies to uncontrolled children too: they get a share of the space while keeping their size.
  if (expands(axis)) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::Ordered(std::vector<RectTransform*>& list) const {
  // Reverses a copy, so rectChildren() keeps its order.
  list.assign(rectChildren().begin(), rectChildren().end());
  if (reverse_) std::reverse(list.begin(), list.end());
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float pad = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  // True when the axis is not the line's own: a row (false) on axis 1 gives false != true.
  const bool across = isVertical != (axis == 1);
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0.0f;
  const auto& children = rectChildren();
  for (RectTransform* child : children) {
    float mn, pr, fl;
    ChildSizes(child, axis, mn, pr, fl);
    if (across) {
      // Across the line the largest child decides; along it the sizes add up.
      totalMin = std::max(mn + pad, totalMin);
      totalPreferred = std::max(pr + pad, totalPreferred);
      totalFlexible = std::max(fl, totalFlexible);
    } else {
      totalMin += mn + spacing_;
      totalPreferred += pr + spacing_;
      totalFlexible += fl;
    }
  }
  // One gap was added per child, but 3 children have only 2 gaps. An empty group added none.
  if (!across && !children.empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const float size = axis == 0 ? rt->rect().width : rt->rect().height;
  const float pad = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  const bool across = isVertical != (axis == 1);
  const float align = GetAlignmentOnAxis(axis);
  Scratch<std::vector<RectTransform*>> ordered;
  Ordered(*ordered);
  const std::vector<RectTransform*>& children = *ordered;
  if (across) {
    const float inner = size - pad;
    for (RectTransform* child : children) {
      float mn, pr, fl;
      ChildSizes(child, axis, mn, pr, fl);
      // With 100 inside, a minimum of 20 and a preferred size of 60, a child takes 60, or 100 when
      // flexible.
      const float required = std::clamp(inner, mn, fl > 0.0f ? size : pr);
      const float start = GetStartOffset(axis, required);
      if (controls(axis)) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        const float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
        SetChildAlongAxis(child, axis, start + (required - own) * align);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
  float flexShare = 0.0f;
  const float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0.0f) {
    // With no child to take the surplus, the whole line is aligned instead.
    if (GetTotalFlexibleSize(axis) == 0.0f)
      pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - pad);
    else
      flexShare = surplus / GetTotalFlexibleSize(axis);
  }
  // Between the minimum and preferred sizes, in proportion to the room there is.
  float lerp = 0.0f;
  // Equal totals would divide by zero. For totals of 100 and 300, a size of 200 gives 0.5, so each
  // child lands halfway.
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    lerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
  for (RectTransform* child : children) {
    float mn, pr, fl;
    ChildSizes(child, axis, mn, pr, fl);
    float childSize = mn + (pr - mn) * lerp + fl * flexShare;
    if (controls(axis)) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      const float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
      SetChildAlongAxis(child, axis, pos + (childSize - own) * align);
      // Advances by the larger size, so a child bigger than its slot does not run under the next
      // one.
      childSize = std::max(childSize, own);
    }
    pos += childSize + spacing_;
  }
}
