#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsEnums.h"
#include "game/play/CarState.h"
#include "game/play/CatPath.h"
#include "game/play/GimmickStayCounter.h"

class Animator;
class CatBody;
class FixedJoint2D;
class LineRenderer;
class Renderer;
class Rigidbody2D;
class Wheel;
namespace Velta::Utilities::Draw {
class DrawPositionData;
}

// The player's vehicle: a front and a back segment on motorised wheels. It
// drives by itself; given a drawn path it stretches its front along the path
// while the back stays, then pulls the back after it, and falls and drives on.
//
// Vehicle template ("Skins/<name>"), all bodies on a layer other than
// "Default" (the self-righting ray and the stage's goal cast look at
// "Default" only) whose collision with itself is off (the segments overlap at
// rest), with scale 1 throughout:
//
//   Root: Cat { carBodies: [Front, Back, FrontWheel, BackWheel], joint,
//               splineLine, splineRenderer, wheels: [FrontWheel, BackWheel], animator, tuning }
//         Animator with triggers "Walk", "Idle", "Stretch", "Goal" (optional)
//     Front: Rigidbody2D (dynamic), a collider, CatBody { partType: Front }
//       FrontWheel: Rigidbody2D, CircleCollider2D, CatBody { partType: Front },
//                   HingeJoint2D { connectedBody: Front, useMotor, motor.maxMotorTorque }, Wheel
//       (face, ears: sprites without bodies)
//     Back: Rigidbody2D (dynamic), a collider, CatBody { partType: Back },
//           FixedJoint2D { connectedBody: Front } (the `joint`)
//       BackWheel: as FrontWheel, connected to Back
//       (tail: sprites)
//     Spline: LineRenderer (splineLine and splineRenderer), useWorldSpace, disabled
//
// Front and Back sit at the root's origin with no rotation (Reset puts them
// back there). carBodies[2] is moved with the front during a stretch;
// carBodies[2] and [3] must both touch the ground for a goal hop. A positive
// motor speed rolls a hinge-on-the-wheel setup to the right.
class Cat : public Behaviour {
 public:
  using Action = std::function<void()>;

  // A path to travel: a stroke moved to start at the origin.
  struct Path {
    std::vector<Vector3> points;
    float length = 0.0f;
  };

  // Tuning, set in the template.
  float defaultMoveSpeed = 1.0f;
  float drawMoveSpeed = 8.0f;
  float angleReturnMagnification = 2.0f;
  float splineOffset = 0.1f;
  float centerOfMassOffsetY = 0.0f;
  float goalJumpPower = 0.5f;
  float goalJumpInterval = 0.2f;
  // 1: the template faces right and drives right. -1: it is the mirror
  // image (looks, bodies, wheel anchors) and faces left; its motors turn the
  // other way and a stroke drawn leftward turns its front the way a
  // rightward stroke turns a right-facing one.
  float facing = 1.0f;

  // References, set in the template.
  std::vector<Ref<CatBody>> carBodies;
  Ref<FixedJoint2D> joint;
  Ref<LineRenderer> splineLine;
  Ref<Renderer> splineRenderer;
  std::vector<Ref<Wheel>> wheels;
  Ref<Animator> animator;

  // Run-time state.
  CarState state = CarState::Stop;
  bool isGoaled = false;
  GimmickStayCounter triggerStayGimmicks;
  GimmickStayCounter collisionStayGimmicks;
  Vector3 frontWheelOffset;
  std::vector<Ref<Rigidbody2D>> allBodies;
  float moveSpeed = 1.0f;
  RoutineHandle speedChangeRoutine;
  Action clashAction;
  Action goalAction;
  Vector2 centerOfMassFront;
  Vector2 centerOfMassBack;
  Action endDrawMoveAction;
  RoutineHandle drawMoveRoutine;
  std::vector<Vector3> lengthenPositions;
  int drawMoveCounter = 0;
  Action nextDrawAction;  // empty: nothing queued
  RoutineHandle goalJumpRoutine;  // the goal hop timer; at most one runs

  Cat();

  // Properties.
  Rigidbody2D* Front() const;
  Rigidbody2D* Back() const;
  Vector3 FrontPosition() const;
  bool IsOnObject() const;
  bool IsDrawable() const { return IsOnObject() && state == CarState::Move; }
  bool IsGoaled() const { return isGoaled; }
  int DrawMoveCount() const { return drawMoveCounter; }
  bool HasNextDrawAction() const { return static_cast<bool>(nextDrawAction); }
  // False when the template lacks what the vehicle needs (logged at creation).
  bool IsValid() const { return valid_; }

  // Driving and stopping.
  void Initialize(Action clash, Action goal);
  void BeginMove();
  void StopMove();
  void Brake();
  void Clash() { clashAction(); }
  void ChangeMoveSpeed(float speedMagnification) { moveSpeed = defaultMoveSpeed * speedMagnification; }
  void ChangeMoveSpeedTemporary(float speedMagnification, float time, float decayTime);
  void TriggerGoal() { goalAction(); }
  void Goal();
  void Reset();
  void Respawn();
  void SetSkinDialogModel();
  void AddForce(Vector2 force, ForceMode2D mode);

  // Path travel: starts at once, or is queued (replacing a queued one) while
  // the vehicle is busy, airborne or not driving and isNextActionable is set.
  void BeginDrawMove(const Velta::Utilities::Draw::DrawPositionData& drawPositionData, Action endAction,
                     bool isNextActionable);
  void BeginDrawMove(std::shared_ptr<const Path> path, Action endAction, bool isNextActionable);
  void ImmediateShorten();
  void ImmediateShortenToBack();
  // Ends the running path move at once, as its contraction would have: the
  // segments rejoin at the root, upright, welded, with the spline hidden,
  // gravity back and the state Flying; the move's end action runs. A queued
  // move is dropped first, so the end action sees none waiting. Nothing when
  // no move runs or waits.
  void EndDrawMove();

  void Awake() override;
  void Update() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("defaultMoveSpeed", &Cat::defaultMoveSpeed);
    f.Add("drawMoveSpeed", &Cat::drawMoveSpeed);
    f.Add("angleReturnMagnification", &Cat::angleReturnMagnification);
    f.Add("splineOffset", &Cat::splineOffset);
    f.Add("centerOfMassOffsetY", &Cat::centerOfMassOffsetY);
    f.Add("goalJumpPower", &Cat::goalJumpPower);
    f.Add("goalJumpInterval", &Cat::goalJumpInterval);
    f.Add("facing", &Cat::facing);
    f.Add("carBodies", &Cat::carBodies);
    f.Add("joint", &Cat::joint);
    f.Add("splineLine", &Cat::splineLine);
    f.Add("splineRenderer", &Cat::splineRenderer);
    f.Add("wheels", &Cat::wheels);
    f.Add("animator", &Cat::animator);
  }

  // The path geometry as the vehicle uses it (public for tests).
  void Split(const std::vector<Vector3>& positions, float length, float t, std::vector<Vector3>& head,
             std::vector<Vector3>& tail) const;
  std::optional<CatPath::Pose> UpdateSpline(const std::vector<Vector3>& positions);
  static float CalcLength(const std::vector<Vector3>& positions) { return CatPath::CalcLength(positions); }

 private:
  using Positions = std::shared_ptr<const std::vector<Vector3>>;

  CatBody* BodyAt(size_t index) const;
  Transform* FrontTransform() const;
  Transform* BackTransform() const;
  void SetTrigger(const char* name);
  void StopMoveInternal();
  void ResetMoveSpeed();
  void GoalAnimation();
  void Freeze();
  void StopGravity();
  void ResetGravity();
  void ChangeConstraints(RigidbodyConstraints2D constraints);
  static void ChangeConstraints(Rigidbody2D* body, RigidbodyConstraints2D constraints);
  void SetCenterOfMass(Rigidbody2D* body, Vector2 local);
  void RightItself();
  void Landed();

  // Path travel phases.
  void StretchStep(float t);
  void StretchEnd();
  void ShortenToFront(Positions positions, float length, Action endAction);
  void ShortenToBack(Positions positions, float length, Action endAction);
  void Shorten(float length, std::function<void(float)> act, Action endAction);
  void ShortenEnd(const Action& endAction);
  Routine DrawMove(float length, std::function<void(float)> act, Action callback);

  bool valid_ = false;
  bool airborne_ = false;  // left the ground since the last path move began
  std::shared_ptr<const Path> path_;  // the path of the running move
  Vector2 totalDiff_;
  Vector2 prevDiff_;
  std::vector<Vector3> tailScratch_;
  std::vector<Vector3> splineScratch_;
};
