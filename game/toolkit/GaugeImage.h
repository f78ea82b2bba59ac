/*
 * Draws the fraction as an Image's fill amount and stores it even when no image is set, so
 * Percentage() still answers.
 */
#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/toolkit/GaugeParent.h"

// A gauge shown as an image's fill amount.
class GaugeImage : public GaugeParent {
 public:
  Ref<Image> gauge;

  template <class F>
  static void Fields(F& f) {
    GaugeParent::Fields(f);
    f.Add("gauge", &GaugeImage::gauge);
  }

 protected:
  void UpdateGauge(float p) override {
    if (Image* g = gauge.Get()) g->SetFillAmount(p);
    percentage = p;
  }
};
