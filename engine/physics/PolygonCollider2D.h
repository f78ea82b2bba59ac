#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

// A simple polygon (convex or not, either winding), cut into convex pieces.
// A self-intersecting outline collides as its convex hull, with a warning.
class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

  template <class F>
  static void Fields(F& f) {
    Collider2D::Fields(f);
    f.Property("points", &PolygonCollider2D::points, &PolygonCollider2D::SetPoints);
  }

 protected:
  void BuildShapes(const physics_math::Affine2& toBody, ColliderShapes& out) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};
