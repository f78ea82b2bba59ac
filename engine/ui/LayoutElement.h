#pragma once
#include "engine/core/Component.h"

// What a UI element asks of the layout groups above it, per axis: its
// minimum, preferred and flexible size (flexible: its share of space left
// over; negative means "not set"). Several components of one object may
// answer; the highest layoutPriority with a value set wins, the larger value
// on a tie.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // Called bottom-up before the sizes are read (groups total their children here).
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return 0.0f; }
  virtual float preferredWidth() const { return 0.0f; }
  virtual float flexibleWidth() const { return -1.0f; }
  virtual float minHeight() const { return 0.0f; }
  virtual float preferredHeight() const { return 0.0f; }
  virtual float flexibleHeight() const { return -1.0f; }
  virtual int layoutPriority() const { return 0; }
};

// Sizes given in scene data, taking priority over what the graphics report;
// ignoreLayout takes the element out of its parent group's layout.
class LayoutElement : public Behaviour, public ILayoutElement {
 public:
  bool ignoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool on) { ignoreLayout_ = on; }
  float minWidth() const override { return minWidth_; }
  float preferredWidth() const override { return preferredWidth_; }
  float flexibleWidth() const override { return flexibleWidth_; }
  float minHeight() const override { return minHeight_; }
  float preferredHeight() const override { return preferredHeight_; }
  float flexibleHeight() const override { return flexibleHeight_; }
  int layoutPriority() const override { return layoutPriority_; }
  void SetMinWidth(float v) { minWidth_ = v; }
  void SetPreferredWidth(float v) { preferredWidth_ = v; }
  void SetFlexibleWidth(float v) { flexibleWidth_ = v; }
  void SetMinHeight(float v) { minHeight_ = v; }
  void SetPreferredHeight(float v) { preferredHeight_ = v; }
  void SetFlexibleHeight(float v) { flexibleHeight_ = v; }

  template <class F>
  static void Fields(F& f) {
    f.Add("ignoreLayout", &LayoutElement::ignoreLayout_);
    f.Add("minWidth", &LayoutElement::minWidth_);
    f.Add("preferredWidth", &LayoutElement::preferredWidth_);
    f.Add("flexibleWidth", &LayoutElement::flexibleWidth_);
    f.Add("minHeight", &LayoutElement::minHeight_);
    f.Add("preferredHeight", &LayoutElement::preferredHeight_);
    f.Add("flexibleHeight", &LayoutElement::flexibleHeight_);
    f.Add("layoutPriority", &LayoutElement::layoutPriority_);
  }

 private:
  bool ignoreLayout_ = false;
  float minWidth_ = -1.0f, preferredWidth_ = -1.0f, flexibleWidth_ = -1.0f;
  float minHeight_ = -1.0f, preferredHeight_ = -1.0f, flexibleHeight_ = -1.0f;
  int layoutPriority_ = 1;
};
