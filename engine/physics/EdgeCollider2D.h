#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

// An open polyline that collides on both sides, smooth across its inner
// vertices (terrain). It has no area: point and camera-ray tests miss it.
class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);
  int edgeCount() const { return points_.size() > 1 ? static_cast<int>(points_.size()) - 1 : 0; }

  template <class F>
  static void Fields(F& f) {
    Collider2D::Fields(f);
    f.Property("points", &EdgeCollider2D::points, &EdgeCollider2D::SetPoints);
  }

 protected:
  void BuildShapes(const physics_math::Affine2& toBody, ColliderShapes& out) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};
