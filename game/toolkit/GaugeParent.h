#pragma once
#include "engine/core/Component.h"

// Shows a fraction in [0, 1] on a gauge, at once or eased on smoothed
// scaled time.
class GaugeParent : public Behaviour {
 public:
  float Percentage() const { return percentage; }

  void Initialize(float p);
  void GaugeAnimation(float to, float duration) { GaugeAnimation(percentage, to, duration); }
  void GaugeAnimation(float from, float to, float duration);

  template <class F>
  static void Fields(F& f) {
    f.Method("Initialize", &GaugeParent::Initialize);
  }

 protected:
  virtual void UpdateGauge(float p) = 0;
  // Measures what the gauge needs before its first change.
  virtual void Measure() {}
  float percentage = 0.0f;

 private:
  RoutineHandle handle_;
};
