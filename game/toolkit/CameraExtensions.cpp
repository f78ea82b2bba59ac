/*
 * Turns a screen point into a camera ray and queries 2D physics with it. Each query holds a
 * TriggerScope, because the trigger setting is global and has to be back in place for other
 * callers. The variant that fills a span is built on the one that returns all hits.
 */
#include "game/toolkit/CameraExtensions.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"

namespace {
// The world's trigger setting, changed for one query and put back after it.
class TriggerScope {
 public:
  // Saves the setting before the body changes it; UseGlobal leaves it as it is.
  explicit TriggerScope(QueryTriggerInteraction mode) : saved_(Physics2D::queriesHitTriggers()) {
    if (mode != QueryTriggerInteraction::UseGlobal) Physics2D::SetQueriesHitTriggers(mode == QueryTriggerInteraction::Collide);
  }
  ~TriggerScope() { Physics2D::SetQueriesHitTriggers(saved_); }
  // Not copyable: a second copy would restore the saved value at another time.
  TriggerScope(const TriggerScope&) = delete;
  TriggerScope& operator=(const TriggerScope&) = delete;

 private:
  bool saved_;
};

Ray RayThrough(const Camera& camera, Vector2 screenPoint) {
  return camera.ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
}
}  // namespace

bool CameraExtensions::ScreenPointToRaycast(const Camera& camera, Vector2 screenPoint, RaycastHit2D& hit,
                                            float maxDistance, int layerMask, QueryTriggerInteraction triggerMode) {
  // The scope must be a named variable, so that it lives until the query is done; a temporary
  // would restore the setting at once.
  TriggerScope scope(triggerMode);
  hit = Physics2D::GetRayIntersection(RayThrough(camera, screenPoint), maxDistance, layerMask);
  return static_cast<bool>(hit);
}

std::vector<RaycastHit2D> CameraExtensions::ScreenPointToRaycastAll(const Camera& camera, Vector2 screenPoint,
                                                                    float maxDistance, int layerMask,
                                                                    QueryTriggerInteraction triggerMode) {
  TriggerScope scope(triggerMode);
  return Physics2D::GetRayIntersectionAll(RayThrough(camera, screenPoint), maxDistance, layerMask);
}

int CameraExtensions::ScreenPointToRaycastNonAlloc(const Camera& camera, Vector2 screenPoint,
                                                   std::span<RaycastHit2D> results, float maxDistance, int layerMask,
                                                   QueryTriggerInteraction triggerMode) {
  const auto hits = ScreenPointToRaycastAll(camera, screenPoint, maxDistance, layerMask, triggerMode);
  // Hits come nearest first, so cutting the list drops the farthest: 5 hits and room for 3 give
  // the nearest 3 and return 3.
  const size_t n = std::min(hits.size(), results.size());
  std::copy_n(hits.begin(), n, results.begin());
  return static_cast<int>(n);
}
