/*
 * Works out a course from its markers: where the vehicle starts, which way the course runs, where
 * it comes back and when the goal counts as reached. Initialize stores two results that the later
 * queries rely on: the ordered respawn list, read by GetRespawnPosition, and the goal collider's
 * on/off state, read by CheckGoal. The direction is computed afresh from the start and goal
 * positions on each call, so moving either after Initialize can leave the stored order pointing
 * the wrong way.
 */
#include "game/play/Stage.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/play/Cat.h"
#include "game/play/EventPoint.h"
#include "game/play/StageGimmicks.h"

Vector3 Stage::CarStartPosition() const {
  // A template without a start marker starts at its root (Validate says so).
  if (Transform* t = startPivot.Get()) return t->position();
  return transform()->position();
}

bool Stage::EnabledGoalCollider() const {
  Collider2D* c = goalCollider.Get();
  return c && c->enabled();
}

Vector3 Stage::GoalPosition() const {
  if (Animator* a = goalAnimator.Get()) return a->transform()->position();
  return transform()->position();
}

std::vector<Vector3> Stage::OrderRespawnPositions(Vector3 start, std::vector<Vector3> markers, bool rightward) {
  // Markers with equal x keep the order they were passed in. For a leftward course, markers at x
  // 3, 9 and 6 become 9, 6, 3.
  std::stable_sort(markers.begin(), markers.end(),
                   [rightward](Vector3 a, Vector3 b) { return rightward ? a.x < b.x : a.x > b.x; });
  // The start is put in front unsorted, so it stays at index 0 even if a marker lies behind it.
  markers.insert(markers.begin(), start);
  return markers;
}

Vector3 Stage::ChooseRespawnPosition(const std::vector<Vector3>& positions, bool rightward, float frontX) {
  // The comparison is strict, so a point exactly at the front is passed over. Rightward with
  // points at x 0, 10 and 20, a front at 10 gives 20; a front at 25 has nothing ahead and falls
  // back to the last point, 20.
  for (const Vector3& p : positions)
    if (rightward ? p.x > frontX : p.x < frontX) return p;
  return positions.empty() ? Vector3{} : positions.back();
}

void Stage::Initialize() {
  for (const std::string& problem : Validate()) Log::Error(problem);

  std::vector<Vector3> markers;
  for (EventPoint* point : gameObject()->GetComponentsInChildren<EventPoint>()) {
    if (!point->isActiveAndEnabled()) continue;
    point->Init();
    if (point->EventType() == StageEventType::Respawn) markers.push_back(point->transform()->position());
  }
  _respawnPositions = OrderRespawnPositions(CarStartPosition(), std::move(markers), IsRightward());

  // The collider's enabled state is itself the goal mode; no separate flag is kept, so switching
  // the collider later also switches how the goal is detected.
  if (Collider2D* c = goalCollider.Get()) c->SetEnabled(HasCover());

  // Fail looks up failAction_ at the moment of contact, so SetFailAction may come before or after
  // this. The lambda holds a raw this, so a hazard must not fire after the stage is gone.
  for (GimmickHazard* hazard : gameObject()->GetComponentsInChildren<GimmickHazard>())
    hazard->Initialize([this] { Fail(); });
}

bool Stage::HasCover() const {
  const Collider2D* c = goalCollider.Get();
  if (!c) return false;
  const Vector3 p = c->transform()->position();
  const Vector2 origin(p.x, p.y + 1.0f);
  return static_cast<bool>(Physics2D::CircleCast(origin, 0.5f, Vector2::up(), INFINITY,
                                                  Physics2D::DefaultRaycastLayers));
}

bool Stage::CheckGoal(Vector3 checkPosition) const {
  // A missing collider counts as off, so such a stage is still finished by position.
  if (EnabledGoalCollider()) return false;
  return PassedGoal(IsRightward(), GoalPosition().x, checkPosition.x);
}

void Stage::Goal() {
  if (Animator* a = goalAnimator.Get()) a->SetTrigger("Goal");
}

Vector3 Stage::GetRespawnPosition(const Cat* car, bool isStart) const {
  if (isStart || _respawnPositions.empty() || !car) return CarStartPosition();
  return ChooseRespawnPosition(_respawnPositions, IsRightward(), car->FrontPosition().x);
}

std::vector<std::string> Stage::Validate() const {
  std::vector<std::string> problems;
  const std::string where = "Stage " + gameObject()->path() + ": ";
  if (!startPivot) problems.push_back(where + "startPivot is not set");
  if (!goalAnimator) problems.push_back(where + "goalAnimator is not set");
  if (!goalCollider) problems.push_back(where + "goalCollider is not set");
  if (!std::isfinite(failHeight)) problems.push_back(where + "failHeight is not a finite number");
  // Written as a negation so that a NaN height is reported too.
  if (startPivot && !(CarStartPosition().y > failHeight))
    problems.push_back(where + "the start lies at or below the fail height");
  if (goalAnimator && !(GoalPosition().y > failHeight))
    problems.push_back(where + "the goal lies at or below the fail height");
  if (startPivot && goalAnimator && CarStartPosition().x == GoalPosition().x)
    problems.push_back(where + "the goal has the start's x, so the course has no direction");
  return problems;
}
