#pragma once
#include "engine/physics/Joint2D.h"

// Welds two bodies in the relative pose they have when the joint is made.
// frequency 0 is rigid; above 0 the weld springs with that frequency (Hz).
class FixedJoint2D : public Joint2D {
 public:
  float frequency() const { return frequency_; }
  void SetFrequency(float hz);
  float dampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float ratio);
  // Connected body's angle minus the own body's when the weld was made (degrees).
  float referenceAngle() const;

  template <class F>
  static void Fields(F& f) {
    Joint2D::Fields(f);
    f.Property("frequency", &FixedJoint2D::frequency, &FixedJoint2D::SetFrequency);
    f.Property("dampingRatio", &FixedJoint2D::dampingRatio, &FixedJoint2D::SetDampingRatio);
  }

 protected:
  b2Joint* Make(b2World& world, b2Body* a, b2Body* b, Vector2 localA, Vector2 localB) override;

 private:
  float frequency_ = 0.0f;
  float dampingRatio_ = 0.0f;
};
