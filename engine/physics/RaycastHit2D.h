#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

class Collider2D;
class Rigidbody2D;
class Transform;

// Result of a 2D query. Converts to false when nothing was hit.
struct RaycastHit2D {
  Ref<Collider2D> collider;
  Ref<Rigidbody2D> rigidbody;  // empty for colliders on the static body
  Vector2 point;               // where the cast met the collider's surface
  Vector2 normal;              // surface normal facing the cast
  Vector2 centroid;            // centre of the cast shape at the hit (the point for rays)
  float distance = 0.0f;       // along the cast direction
  float fraction = 0.0f;       // distance / cast length

  explicit operator bool() const { return static_cast<bool>(collider); }
  Transform* transform() const;
};
