#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/GaugeParent.h"

// A gauge shown as the width (GaugeX) or height (GaugeY) of a rectangle, out
// of the size it had when first used; the fraction is clamped to [0, 1].
template <RectTransform::Axis A>
class GaugeAxis : public GaugeParent {
 public:
  Ref<RectTransform> gauge;

  float GaugeSize() const { return gaugeSize_; }

  template <class F>
  static void Fields(F& f) {
    GaugeParent::Fields(f);
    f.Add("gauge", &GaugeAxis::gauge);
  }

 protected:
  void Measure() override {
    RectTransform* g = gauge.Get();
    if (!g || gaugeSize_ >= 0.0f) return;
    gaugeSize_ = A == RectTransform::Axis::Horizontal ? g->rect().width : g->rect().height;
    localPosition_ = g->localPosition();
  }
  void UpdateGauge(float p) override {
    percentage = p;
    RectTransform* g = gauge.Get();
    if (!g) return;
    Measure();
    g->SetSizeWithCurrentAnchors(A, Mathf::Clamp01(p) * gaugeSize_);
    g->SetLocalPosition(localPosition_);
  }

 private:
  float gaugeSize_ = -1.0f;
  Vector3 localPosition_;
};

class GaugeX : public GaugeAxis<RectTransform::Axis::Horizontal> {};
