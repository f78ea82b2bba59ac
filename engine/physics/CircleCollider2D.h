#pragma once
#include "engine/physics/Collider2D.h"

// A circle; its radius grows with the larger axis of the object's scale.
class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);

  template <class F>
  static void Fields(F& f) {
    Collider2D::Fields(f);
    f.Property("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius);
  }

 protected:
  void BuildShapes(const physics_math::Affine2& toBody, ColliderShapes& out) const override;

 private:
  float radius_ = 0.5f;
};
