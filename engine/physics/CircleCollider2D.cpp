/*
 * Describes a circle; a non-finite radius is ignored.
 */
#include "engine/physics/CircleCollider2D.h"

void CircleCollider2D::SetRadius(float r) {
  if (!physics_math::Finite(r)) return;
  radius_ = r;
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(const physics_math::Affine2& toBody, ColliderShapes& out) const {
  // One scale factor keeps it round under uneven scaling.
  out.circles.push_back({toBody.Apply(offset()), radius_ * toBody.MaxScale()});
}
