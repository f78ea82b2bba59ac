#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RaycastHit2D.h"

class RaycastExtensions {
 public:
  // The hits of a circle of radius maxRadius swept from origin along
  // direction for maxDistance, in the cast's order (nearest first), that lie
  // strictly less than coneAngle degrees off the direction as seen from
  // origin. The world is 2D: z of origin and direction is ignored. Only
  // colliders on layerMask are hit.
  static std::vector<RaycastHit2D> ConeCastAll(Vector3 origin, Vector3 direction, float coneAngle, float maxRadius,
                                               float maxDistance, int layerMask = Physics2D::DefaultRaycastLayers);

  // Degrees between direction and (point - origin) in the plane; 0 when
  // either is (nearly) zero.
  static float AngleToPoint(Vector2 origin, Vector2 direction, Vector2 point);
};
