#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Image;
class Transform;

// Fills a gauge with how far the target has come from start toward goal.
// Starts disabled in scene data: it has no target before Initialize.
class StageProgress : public Behaviour {
 public:
  Ref<Image> progressImage;
  Ref<Transform> target;
  Vector3 startPosition;
  Vector3 goalPosition;

  void Initialize(Transform* newTarget, Vector3 start, Vector3 goal);
  void ChangeTarget(Transform* newTarget) { target = newTarget; }
  void ImmediateGoal();
  void LateUpdate() override;

  // p projected on the line from start to goal: 0 at the start, 1 at the
  // goal, unclamped. 0 when start and goal coincide (no distance to show).
  static float Fill(Vector3 start, Vector3 goal, Vector3 p);

  template <class F>
  static void Fields(F& f) {
    f.Add("progressImage", &StageProgress::progressImage);
    f.Add("target", &StageProgress::target);
    f.Add("startPosition", &StageProgress::startPosition);
    f.Add("goalPosition", &StageProgress::goalPosition);
    f.Method("ImmediateGoal", &StageProgress::ImmediateGoal);
  }
};
