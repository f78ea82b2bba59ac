/*
 * Gives the base collider one chain of its points, adding the offset before toBody so that it
 * scales and turns with the object.
 */
#include "engine/physics/EdgeCollider2D.h"

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void EdgeCollider2D::BuildShapes(const physics_math::Affine2& toBody, ColliderShapes& out) const {
  ColliderShapes::Chain chain;
  chain.points.reserve(points_.size());
  for (Vector2 p : points_) chain.points.push_back(toBody.Apply(p + offset()));
  out.chains.push_back(std::move(chain));
}
