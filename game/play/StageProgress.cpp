/*
 * Projects the target onto the line from start to goal after each frame's updates and shows the
 * share on the gauge.
 */
#include "game/play/StageProgress.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

void StageProgress::Initialize(Transform* newTarget, Vector3 start, Vector3 goal) {
  target = newTarget;
  startPosition = start;
  goalPosition = goal;
}

void StageProgress::ImmediateGoal() {
  // Written once only: while the component is enabled and has a target, the next LateUpdate
  // overwrites it.
  if (Image* image = progressImage.Get()) image->SetFillAmount(1.0f);
}

float StageProgress::Fill(Vector3 start, Vector3 goal, Vector3 p) {
  const Vector3 line = goal - start;
  const float lengthSqr = line.sqrMagnitude();
  if (!(lengthSqr > 0.0f)) return 0.0f;
  // From (0, 0) to (10, 0), a target at (4, 3) gives 40 / 100 = 0.4; its sideways distance has no
  // effect.
  return Vector3::Dot(line, p - start) / lengthSqr;
}

void StageProgress::LateUpdate() {
  Transform* t = target.Get();
  Image* image = progressImage.Get();
  if (!t || !image) return;
  // The image clamps to [0, 1] (and shows NaN as empty).
  image->SetFillAmount(Fill(startPosition, goalPosition, t->position()));
}
