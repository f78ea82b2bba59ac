#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Animator;
class Cat;
class Collider2D;
class Transform;

// The root component of a stage template: where the vehicle starts, the
// height below which it has fallen, the goal and how reaching it is
// detected, and the respawn points in course order. A course runs toward
// whichever side the goal lies from the start; every x test follows that.
//
// Template layout:
//   Stage root: Stage { startPivot, failHeight, goalCollider, goalAnimator }
//     StartPivot           (empty marker; its position is the start)
//     Respawn markers      EventPoint { _eventType: "Respawn" }, anywhere below the root
//     Goal                 Animator (trigger "Goal"); its position is the goal
//       GoalTrigger        a trigger collider (goalCollider) + GimmickGoal on it or above
//     terrain              colliders on the layer "Default"
// With something above the goal (a collider hit by a 0.5-radius circle cast
// straight up from 1 unit above goalCollider's object) the goal comes only
// from the trigger; with open sky above it, from crossing the goal's x. Keep
// the goal's own collider below that cast's start, or it counts as a roof.
class Stage : public Behaviour {
 public:
  Ref<Transform> startPivot;
  float failHeight = -20.0f;
  Ref<Collider2D> goalCollider;
  Ref<Animator> goalAnimator;

  Vector3 CarStartPosition() const;
  float FailHeight() const { return failHeight; }
  bool EnabledGoalCollider() const;
  Vector3 GoalPosition() const;
  const std::vector<Vector3>& respawnPositions() const { return _respawnPositions; }

  // Once, right after the stage is created: markers, respawn order, goal
  // mode, and the hazards' link to Fail.
  void Initialize();
  // What a hazard calls when the vehicle touches it (the game flow's fail).
  void SetFailAction(std::function<void()> action) { failAction_ = std::move(action); }
  void Fail() {
    if (failAction_) failAction_();
  }
  bool IsRightward() const { return CarStartPosition().x < GoalPosition().x; }
  void BeginPlay() {}
  // The position test for the goal; false while the goal collider is on.
  bool CheckGoal(Vector3 checkPosition) const;
  void Goal();
  void Respawn() {}
  // The start when isStart (or before Initialize); otherwise the first
  // respawn point ahead of the vehicle front, else the last one.
  Vector3 GetRespawnPosition(const Cat* car, bool isStart) const;

  // Problems of the template that would make the stage unplayable, each
  // naming the stage's object; empty when it is sound.
  std::vector<std::string> Validate() const;

  // The pure rules behind the operations above.
  static std::vector<Vector3> OrderRespawnPositions(Vector3 start, std::vector<Vector3> markers, bool rightward);
  static Vector3 ChooseRespawnPosition(const std::vector<Vector3>& positions, bool rightward, float frontX);
  static bool PassedGoal(bool rightward, float goalX, float x) { return rightward ? x >= goalX : x <= goalX; }

  template <class F>
  static void Fields(F& f) {
    f.Add("startPivot", &Stage::startPivot);
    f.Add("failHeight", &Stage::failHeight);
    f.Add("goalCollider", &Stage::goalCollider);
    f.Add("goalAnimator", &Stage::goalAnimator);
  }

 private:
  bool HasCover() const;

  std::vector<Vector3> _respawnPositions;
  std::function<void()> failAction_;
};
