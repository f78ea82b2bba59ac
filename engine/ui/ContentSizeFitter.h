#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/ui/LayoutController.h"

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
ENUM_NAMES(FitMode, {FitMode::Unconstrained, "Unconstrained"}, {FitMode::MinSize, "MinSize"},
           {FitMode::PreferredSize, "PreferredSize"});

// Sizes its own rectangle to what its layout elements ask for (a text's
// preferred size, a layout group's total), per axis, keeping the anchors.
class ContentSizeFitter : public Behaviour, public ILayoutSelfController {
 public:
  FitMode horizontalFit() const { return horizontalFit_; }
  void SetHorizontalFit(FitMode m) { horizontalFit_ = m; }
  FitMode verticalFit() const { return verticalFit_; }
  void SetVerticalFit(FitMode m) { verticalFit_ = m; }

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  void Awake() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("horizontalFit", &ContentSizeFitter::horizontalFit_);
    f.Add("verticalFit", &ContentSizeFitter::verticalFit_);
  }

 private:
  void Fit(int axis);

  FitMode horizontalFit_ = FitMode::Unconstrained;
  FitMode verticalFit_ = FitMode::Unconstrained;
};
