// The vehicle's path travel: the stretch along a drawn path and the
// contraction after it. Each phase is one routine resumed after every physics
// step; the segments are placed by the path and all velocities zeroed, so the
// physics does not move the vehicle by itself until the move ends.
#include <cstdio>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/core/FloatText.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "game/audio/PlayFeedback.h"
#include "game/play/Cat.h"
#include "game/play/CatBody.h"
#include "game/play/DrawPositionData.h"
#include "game/toolkit/ActionExtensions.h"
#include "game/toolkit/TimedCallExtensions.h"
#include "game/toolkit/Vector2Extensions.h"

namespace {
std::string LogText(float f) { return ShortestFloatText(f); }
std::string LogText(Vector2 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
  return buf;
}
std::string LogText(Vector3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}
Vector2 XY(Vector3 v) { return {v.x, v.y}; }
}  // namespace

// The back axis is multiplied by facing, so the point CatPath::Split puts behind the origin lies
// behind a mirrored vehicle too. Without a back segment the plain x axis stands in. Both output
// lists are overwritten, so neither may be the list behind positions.
void Cat::Split(const std::vector<Vector3>& positions, float length, float t, std::vector<Vector3>& head,
                std::vector<Vector3>& tail) const {
  Transform* back = BackTransform();
  const Vector3 backRight = (back ? back->right() : Vector3(1.0f, 0.0f, 0.0f)) * facing;
  CatPath::Split(positions.data(), static_cast<int>(positions.size()), length, t, backRight, head, tail);
}

// Rebuilds the body spline from the two segments' current axes and the front's current position,
// so it has to run after the front was given its place. Returns nothing, and leaves the drawn line
// as it was, when a segment is missing or fewer than two points remain; callers then leave the
// back where it is.
std::optional<CatPath::Pose> Cat::UpdateSpline(const std::vector<Vector3>& positions) {
  Transform* back = BackTransform();
  Transform* front = FrontTransform();
  if (!back || !front) return std::nullopt;
  const CatPath::SplineEnds ends{back->right() * facing, front->right() * facing, front->position()};
  auto pose = CatPath::UpdateSpline(positions, ends, splineOffset, splineScratch_);
  if (pose)
    if (LineRenderer* line = splineLine.Get()) line->SetPositions(splineScratch_);
  return pose;
}

// ------------------------------------------------------------------ start

void Cat::BeginDrawMove(const Velta::Utilities::Draw::DrawPositionData& data, Action endAction,
                        bool isNextActionable) {
  if (data.DrawCount() < 1) {
    Log::Error("Cat.BeginDrawMove: the stroke data holds no stroke");
    return;
  }
  auto path = std::make_shared<Path>();
  // For a stroke still in progress this is the working buffer, which is longer than the stroke, so
  // the count decides how much is copied. The copy also frees the path from the stroke data, which
  // may be replaced while the move is waiting or running.
  const auto& points = data.GetPositions(0);
  const int count = data.GetPositionCount(0);
  path->points.assign(points.begin(), points.begin() + count);
  path->length = data.GetLength(0);
  BeginDrawMove(std::shared_ptr<const Path>(std::move(path)), std::move(endAction), isNextActionable);
}

void Cat::BeginDrawMove(std::shared_ptr<const Path> path, Action endAction, bool isNextActionable) {
  if (!path || path->points.empty()) {
    Log::Error("Cat.BeginDrawMove: the path has no points");
    return;
  }
  if (!endAction) endAction = ActionExtensions::EmptyAction();
  const bool busy = state == CarState::Lengthen || state == CarState::Shorten;
  // A queueable stroke is stored until the vehicle can take it, and a later one replaces it. The
  // stored call passes false, so when it runs it starts the move or is dropped, but does not queue
  // itself again. A stroke that may not wait is ignored during a running move.
  if (isNextActionable) {
    if (busy || !IsOnObject() || state != CarState::Move) {
      nextDrawAction = [this, path, endAction] { BeginDrawMove(path, endAction, false); };
      return;
    }
  } else if (busy) {
    return;
  }
  if (!valid_) return;

  SetTrigger("Stretch");
  state = CarState::Lengthen;
  airborne_ = false;
  // Kept in a member as well as used by the routine, because a move that is cut short or ended
  // early must still deliver the same end action.
  endDrawMoveAction = std::move(endAction);
  ++drawMoveCounter;
  if (Renderer* r = splineRenderer.Get()) r->SetEnabled(true);
  StopMoveInternal();
  StopGravity();

  path_ = std::move(path);
  const float length = path_->length;
  Rigidbody2D* front = Front();
  const Vector3 last = path_->points.back();
  Log::Debug("length " + LogText(length) + " position " + LogText(front->position()) + " -> " +
            LogText(front->position() + XY(last)) + " diff " + LogText(last));

  ChangeConstraints(Back(), RigidbodyConstraints2D::FreezeRotation);
  // The weld would hold the front to the back, which has to stay behind while the front follows
  // the path. ShortenEnd closes it again.
  if (FixedJoint2D* j = joint.Get()) j->SetEnabled(false);
  // The path starts at the origin, so zero is the front's offset before the first step; a value
  // left from an earlier move would make the front jump.
  totalDiff_ = prevDiff_ = Vector2::zero();
  SetCenterOfMass(front, Vector2::zero());

  drawMoveRoutine = StartRoutine(
      DrawMove(length, [this](float t) { StretchStep(t); }, [this] { StretchEnd(); }));
}

// ---------------------------------------------------------------- stretch

void Cat::StretchStep(float t) {
  Freeze();
  Split(path_->points, path_->length, t, lengthenPositions, tailScratch_);
  const std::vector<Vector3>& head = lengthenPositions;
  const Vector2 last = XY(head.back());
  // The path is relative, so the front gets differences instead of absolute points. With prevDiff_
  // at (1, 0) and the cut now at (1.5, 0.2), it moves by (0.5, 0.2) from wherever it stands.
  const Vector2 delta = last - prevDiff_;
  totalDiff_ += delta;

  Rigidbody2D* front = Front();
  const size_t n = head.size();
  front->MovePosition(front->position() + delta);
  // head begins with the point behind the origin and ends at the cut, so there are two points to
  // take a direction from even at t = 0. Facing undoes the mirroring: a leftward direction (-1, 0)
  // with facing -1 becomes (1, 0), an angle of 0 instead of 180.
  front->MoveRotation(CatPath::DirAngle(XY(head[n - 1] - head[n - 2]) * facing));
  // The front wheel keeps its place at the front while the front glides.
  const Vector2 wheelOffset = Vector2Extensions::RotateDeg(XY(frontWheelOffset), front->rotation());
  if (Rigidbody2D* wheel = BodyAt(2)->PhysicsBody()) wheel->MovePosition(front->position() + delta + wheelOffset);
  prevDiff_ = last;

  if (auto pose = UpdateSpline(head)) BackTransform()->SetPosition(pose->position);
}

void Cat::StretchEnd() {
  Log::Debug("伸び切った result " + LogText(Front()->position()) + " totalDiff " + LogText(totalDiff_));
  Freeze();
  // Shares the path's points without copying them.
  ShortenToFront(Positions(path_, &path_->points), path_->length, endDrawMoveAction);
}

// ------------------------------------------------------------ contraction

void Cat::ShortenToFront(Positions positions, float length, Action endAction) {
  SetCenterOfMass(Front(), centerOfMassFront);
  SetCenterOfMass(Back(), Vector2::zero());
  Shorten(
      length,
      [this, positions, length](float t) {
        Split(*positions, length, t, tailScratch_, lengthenPositions);
        if (auto pose = UpdateSpline(lengthenPositions)) {
          // Placed and turned at once, like its position: a pending turn
          // would outlive the contraction and twist the re-welded back.
          BackTransform()->SetPosition(pose->position);
          Back()->SetRotation(-Vector2Extensions::TargetAngle(Vector2::up(), XY(pose->up) * facing));
        }
      },
      [this, endAction] {
        SetCenterOfMass(Back(), centerOfMassBack);
        endAction();
      });
}

void Cat::ShortenToBack(Positions positions, float length, Action endAction) {
  SetCenterOfMass(Front(), centerOfMassFront);
  std::vector<Vector3> head, tail;
  Split(*positions, length, 1.0f, head, tail);
  // The first step runs with t = 0 and cuts at the full length, so the old offset must be the end
  // of the covered path for the front to start without a jump.
  prevDiff_ = XY(head.back());
  Shorten(
      length,
      [this, positions, length](float t) {
        // The share runs backwards: with a length of 4 and t = 0.25 the cut lies at 3, and the
        // front is pulled back by the difference from the previous cut.
        Split(*positions, length, 1.0f - t, lengthenPositions, tailScratch_);
        const std::vector<Vector3>& head = lengthenPositions;
        const Vector2 last = XY(head.back());
        Rigidbody2D* front = Front();
        const size_t n = head.size();
        front->MovePosition(front->position() + (last - prevDiff_));
        front->MoveRotation(CatPath::DirAngle(XY(head[n - 1] - head[n - 2]) * facing));
        prevDiff_ = last;
        if (auto pose = UpdateSpline(head)) Back()->MovePosition(XY(pose->position));
      },
      std::move(endAction));
}

// The part both contractions share: it releases the back's constraints, clears velocities before
// each placement and finishes in ShortenEnd. The caller's act decides which end moves.
void Cat::Shorten(float length, std::function<void(float)> act, Action endAction) {
  state = CarState::Shorten;
  PlayFeedback::SE("Se/Contract");
  ChangeConstraints(Back(), RigidbodyConstraints2D::None);
  drawMoveRoutine = StartRoutine(DrawMove(
      length,
      [this, act = std::move(act)](float t) {
        Freeze();
        act(t);
      },
      [this, endAction = std::move(endAction)] { ShortenEnd(endAction); }));
}

void Cat::ShortenEnd(const Action& endAction) {
  Rigidbody2D* front = Front();
  Rigidbody2D* back = Back();
  Log::Debug("縮み切った front " + LogText(front->position()) + " back " + LogText(back->position()));
  Freeze();
  // The back takes the front's place and angle before the joint is enabled, so the weld joins
  // segments that coincide.
  back->SetPosition(front->position());
  back->SetRotation(front->rotation());
  if (Renderer* r = splineRenderer.Get()) r->SetEnabled(false);
  if (FixedJoint2D* j = joint.Get()) j->SetEnabled(true);
  // The state is still Shorten while the end action runs, so a stroke begun from it is queued or
  // ignored instead of being overwritten by the change to Flying below.
  endAction();
  state = CarState::Flying;
  ResetGravity();
  TimedCallExtensions::CallWaitForOneFixedUpdate(this, [this] { Freeze(); });
}

void Cat::ImmediateShorten() {
  if (state != CarState::Lengthen) return;
  TimedCallExtensions::SafeStopRoutine(this, drawMoveRoutine);
  drawMoveRoutine = {};
  // A copy, because the contraction writes its remaining part into lengthenPositions at each step
  // while still cutting the original. The length is measured anew since the stretch may have
  // covered just a part of path_.
  auto covered = std::make_shared<const std::vector<Vector3>>(lengthenPositions);
  ShortenToFront(covered, CalcLength(*covered), endDrawMoveAction);
}

// Works from either phase, as lengthenPositions holds the covered part in the stretch and the
// remaining part in the contraction. The old routine is stopped first so that two routines do not
// place the segments at once.
void Cat::ImmediateShortenToBack() {
  TimedCallExtensions::SafeStopRoutine(this, drawMoveRoutine);
  drawMoveRoutine = {};
  if ((state != CarState::Lengthen && state != CarState::Shorten) || lengthenPositions.empty()) return;
  auto covered = std::make_shared<const std::vector<Vector3>>(lengthenPositions);
  ShortenToBack(covered, CalcLength(*covered), endDrawMoveAction);
}

void Cat::EndDrawMove() {
  // Cleared before the state check, so a waiting stroke is dropped even when no move is running.
  nextDrawAction = nullptr;
  if (state != CarState::Lengthen && state != CarState::Shorten) return;
  TimedCallExtensions::SafeStopRoutine(this, drawMoveRoutine);
  drawMoveRoutine = {};
  ChangeConstraints(Back(), RigidbodyConstraints2D::None);
  SetCenterOfMass(Front(), centerOfMassFront);
  SetCenterOfMass(Back(), centerOfMassBack);
  // Segments back at the root, welded, spline off, gravity on, at rest.
  Reset();
  // In the contraction's order: the end action, then Flying.
  Action endAction = std::exchange(endDrawMoveAction, ActionExtensions::EmptyAction());
  endAction();
  state = CarState::Flying;
}

// ---------------------------------------------------------------- routine

Routine Cat::DrawMove(float length, std::function<void(float)> act, Action callback) {
  float t = 0.0f;
  act(0.0f);
  for (;;) {
    co_await NextFixedStep();
    // A path without length is over at its first step instead of dividing by zero.
    t += length > 0.0f ? Time::fixedDeltaTime() * drawMoveSpeed / length : 1.0f;
    if (t >= 1.0f) {
      // The last step is given exactly 1, however far the sum overshot, so the phase ends on the
      // path's end. The callback comes last because it may start the next phase's routine.
      act(1.0f);
      callback();
      co_return;
    }
    act(t);
  }
}
