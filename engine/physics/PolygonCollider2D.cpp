/*
 * Stores a polygon outline and supplies it in body space, adding the offset before the affine map
 * so that scale and rotation apply to it too.
 */
#include "engine/physics/PolygonCollider2D.h"

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::BuildShapes(const physics_math::Affine2& toBody, ColliderShapes& out) const {
  std::vector<Vector2> outline;
  outline.reserve(points_.size());
  for (Vector2 p : points_) outline.push_back(toBody.Apply(p + offset()));
  out.outlines.push_back(std::move(outline));
}
