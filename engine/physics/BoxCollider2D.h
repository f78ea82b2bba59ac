#pragma once
#include "engine/physics/Collider2D.h"

// An axis-aligned box in the object's frame, centred on the offset.
class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 s);

  template <class F>
  static void Fields(F& f) {
    Collider2D::Fields(f);
    f.Property("size", &BoxCollider2D::size, &BoxCollider2D::SetSize);
  }

 protected:
  void BuildShapes(const physics_math::Affine2& toBody, ColliderShapes& out) const override;

 private:
  Vector2 size_{1.0f, 1.0f};
};
