#pragma once
#include <vector>

#include "engine/math/Vector2.h"

// The geometry a collider asks for, already in its body's frame. The base
// collider turns it into Box2D fixtures (cutting outlines into convex
// pieces, checking sizes) so that shape classes stay free of Box2D.
struct ColliderShapes {
  struct Circle {
    Vector2 center;
    float radius = 0.0f;
  };
  struct Chain {
    std::vector<Vector2> points;  // open polyline, collides on both sides
  };
  std::vector<Circle> circles;
  std::vector<std::vector<Vector2>> outlines;  // simple polygons, any winding
  std::vector<Chain> chains;
};
