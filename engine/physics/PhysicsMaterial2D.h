#pragma once

// Surface of a collider. Box2D mixes two surfaces as sqrt(f1 * f2) for
// friction and max(b1, b2) for bounciness.
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.0f;

  template <class F>
  static void Fields(F& f) {
    f.Add("friction", &PhysicsMaterial2D::friction);
    f.Add("bounciness", &PhysicsMaterial2D::bounciness);
  }
};
