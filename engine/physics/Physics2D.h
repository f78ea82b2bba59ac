#pragma once
#include <limits>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/physics/RaycastHit2D.h"

class Collider2D;

// Queries against the running engine's PhysicsWorld (nothing is hit when
// there is none). Layer masks select colliders by their object's layer.
// Results of the *All forms hold one hit per collider, nearest first.
// A zero direction or a negative distance casts nothing beyond the start.
class Physics2D {
 public:
  static constexpr int AllLayers = ~0;
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static Vector2 gravity();
  static void SetGravity(Vector2 g);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool value);
  static bool queriesStartInColliders();
  static void SetQueriesStartInColliders(bool value);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                              int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                              int layerMask = DefaultRaycastLayers);
  // A circle swept along direction; `centroid` is its centre at the hit.
  static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = Infinity,
                                 int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                 float distance = Infinity, int layerMask = DefaultRaycastLayers);

  static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, int layerMask = DefaultRaycastLayers);
  // A box of `size` centred on point, turned by angle degrees.
  static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                int layerMask = DefaultRaycastLayers);

  // A 3D ray (a camera's) against the colliders, each lying in the plane
  // z = its object's z. `distance` is along the ray; hits are sorted by it.
  // Colliders without area (edges) are never hit.
  static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Infinity,
                                         int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = Infinity,
                                                         int layerMask = DefaultRaycastLayers);
};
