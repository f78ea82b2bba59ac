#pragma once
#include "engine/ui/LayoutGroup.h"

// Children in a row (horizontal) or a column (vertical), spacing apart.
// Along the line each child gets, when the group controls its size, a size
// between its minimum and preferred as space allows, plus a share of any
// space left by its flexible size (at least 1 with childForceExpand);
// without control its own size is kept. Across the line a controlled child
// fills the group (or takes its preferred size when not flexible).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }
  bool childForceExpandWidth() const { return forceExpandWidth_; }
  bool childForceExpandHeight() const { return forceExpandHeight_; }
  void SetChildForceExpandWidth(bool on) { forceExpandWidth_ = on; }
  void SetChildForceExpandHeight(bool on) { forceExpandHeight_ = on; }
  bool childControlWidth() const { return controlWidth_; }
  bool childControlHeight() const { return controlHeight_; }
  void SetChildControlWidth(bool on) { controlWidth_ = on; }
  void SetChildControlHeight(bool on) { controlHeight_ = on; }
  bool reverseArrangement() const { return reverse_; }
  void SetReverseArrangement(bool on) { reverse_ = on; }

  template <class F>
  static void Fields(F& f) {
    LayoutGroup::Fields(f);
    f.Add("spacing", &HorizontalOrVerticalLayoutGroup::spacing_);
    f.Add("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::forceExpandWidth_);
    f.Add("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::forceExpandHeight_);
    f.Add("childControlWidth", &HorizontalOrVerticalLayoutGroup::controlWidth_);
    f.Add("childControlHeight", &HorizontalOrVerticalLayoutGroup::controlHeight_);
    f.Add("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverse_);
  }

 protected:
  // Totals along one axis; isVertical says which way the line runs.
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  bool controls(int axis) const { return axis == 0 ? controlWidth_ : controlHeight_; }
  bool expands(int axis) const { return axis == 0 ? forceExpandWidth_ : forceExpandHeight_; }
  void ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
  void Ordered(std::vector<RectTransform*>& list) const;

  float spacing_ = 0.0f;
  bool forceExpandWidth_ = true, forceExpandHeight_ = true;
  bool controlWidth_ = true, controlHeight_ = true;
  bool reverse_ = false;
};
