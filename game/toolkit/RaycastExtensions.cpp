#include "game/toolkit/RaycastExtensions.h"

#include <algorithm>
#include <cmath>

float RaycastExtensions::AngleToPoint(Vector2 origin, Vector2 direction, Vector2 point) {
  const Vector2 to = point - origin;
  const float root = std::sqrt(direction.sqrMagnitude() * to.sqrMagnitude());
  if (root < 1e-15f) return 0.0f;
  const float cosine = std::clamp(Vector2::Dot(direction, to) / root, -1.0f, 1.0f);
  return std::acos(cosine) * 57.29578f;
}

std::vector<RaycastHit2D> RaycastExtensions::ConeCastAll(Vector3 origin, Vector3 direction, float coneAngle,
                                                         float maxRadius, float maxDistance, int layerMask) {
  // A sphere pulled back by its radius along z only changes where a 3D cast
  // begins in depth; in the plane the circle starts at origin itself.
  const Vector2 o{origin.x, origin.y}, d{direction.x, direction.y};
  std::vector<RaycastHit2D> hits = Physics2D::CircleCastAll(o, maxRadius, d, maxDistance, layerMask);
  std::erase_if(hits, [&](const RaycastHit2D& h) { return !(AngleToPoint(o, d, h.point) < coneAngle); });
  return hits;
}
