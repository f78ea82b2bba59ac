/*
 * Places the emitter on the last point of the stroke being drawn; a missing manager, line or point
 * counts as not drawing and turns emission off.
 */
#include "game/play/StrokeSparkle.h"

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/play/GameManager.h"

void StrokeSparkle::LateUpdate() {
  ParticleSystem* ps = sparkle.Get();
  if (!ps) return;
  GameManager* gm = GameManager::ExistsInstance() ? GameManager::Instance() : nullptr;
  LineRenderer* line = gm && gm->isTapping() ? gm->strokeLine() : nullptr;
  const bool drawing = line && line->positionCount() > 0;
  if (drawing) {
    Vector3 head = line->GetPosition(line->positionCount() - 1);
    // Such a line keeps its points relative to its own transform, while the emitter is placed in
    // world space.
    if (!line->useWorldSpace) head = line->transform()->TransformPoint(head);
    ps->transform()->SetPosition({head.x, head.y, 0});
  }
  ps->emissionEnabled = drawing;
}
