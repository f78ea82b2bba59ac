/*
 * Describes a box as four transformed corners; a non-finite size is ignored, keeping the old one.
 */
#include "engine/physics/BoxCollider2D.h"

void BoxCollider2D::SetSize(Vector2 s) {
  if (!physics_math::Finite(s)) return;
  size_ = s;
  ShapeChanged();
}

void BoxCollider2D::BuildShapes(const physics_math::Affine2& toBody, ColliderShapes& out) const {
  const Vector2 h = size_ * 0.5f, o = offset();
  // Transforming each corner separately keeps any rotation in toBody.
  out.outlines.push_back({toBody.Apply({o.x - h.x, o.y - h.y}), toBody.Apply({o.x + h.x, o.y - h.y}),
                          toBody.Apply({o.x + h.x, o.y + h.y}), toBody.Apply({o.x - h.x, o.y + h.y})});
}
