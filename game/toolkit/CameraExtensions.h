#pragma once
#include <span>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RaycastHit2D.h"

class Camera;

// Whether a query meets trigger colliders: as the world's setting says, never, or always.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// Casts the camera's ray through a screen point (pixels, origin bottom
// left) into the world, where each collider lies in the plane of its object's z.
class CameraExtensions {
 public:
  static bool ScreenPointToRaycast(const Camera& camera, Vector2 screenPoint, RaycastHit2D& hit,
                                   float maxDistance = Physics2D::Infinity,
                                   int layerMask = Physics2D::DefaultRaycastLayers,
                                   QueryTriggerInteraction triggerMode = QueryTriggerInteraction::UseGlobal);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit2D> ScreenPointToRaycastAll(
      const Camera& camera, Vector2 screenPoint, float maxDistance = Physics2D::Infinity,
      int layerMask = Physics2D::DefaultRaycastLayers,
      QueryTriggerInteraction triggerMode = QueryTriggerInteraction::UseGlobal);
  // The nearest hits written into results (as many as fit); their count.
  static int ScreenPointToRaycastNonAlloc(const Camera& camera, Vector2 screenPoint, std::span<RaycastHit2D> results,
                                          float maxDistance = Physics2D::Infinity,
                                          int layerMask = Physics2D::DefaultRaycastLayers,
                                          QueryTriggerInteraction triggerMode = QueryTriggerInteraction::UseGlobal);
};
