#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextLayout.h"

class RectTransform;

// Space kept free inside a rectangle's edges.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }

  template <class F>
  static void Fields(F& f) {
    f.Add("left", &RectOffset::left);
    f.Add("right", &RectOffset::right);
    f.Add("top", &RectOffset::top);
    f.Add("bottom", &RectOffset::bottom);
  }
};

// Base of the components that place their children (the active ones not
// marked ignoreLayout): padding inside the rectangle, where leftover space
// goes (childAlignment), and the totals the group itself reports to the
// layout above it. Positions along an axis are measured from the left and
// from the top.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
 public:
  const RectOffset& padding() const { return padding_; }
  void SetPadding(const RectOffset& p) { padding_ = p; }
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }

  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }

  RectTransform* rectTransform() const;
  void Awake() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("padding", &LayoutGroup::padding_);
    f.Add("childAlignment", &LayoutGroup::childAlignment_);
  }

 protected:
  // The children this group places, refreshed by CalculateLayoutInputHorizontal.
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  // Where content of this size starts along the axis, after padding and alignment.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // 0, 0.5 or 1: the share of leftover space before the content along the axis.
  float GetAlignmentOnAxis(int axis) const;
  // Anchors the child to the top-left corner and places it pos from the
  // left/top along the axis, optionally setting its size along it.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);

  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;

 private:
  std::vector<RectTransform*> rectChildren_;
  float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
};
