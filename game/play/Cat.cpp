/*
 * Creates, drives and resets the vehicle and runs its per-frame state machine. Awake checks the
 * parts and records their rest values, and Initialize connects the contacts of the bodies to the
 * gimmicks. From then on Update reads the bodies' collision counts: Respawn and Flying turn into
 * Move on touching something, or into Stop when the goal was reached. Path travel takes over the
 * state with Lengthen and Shorten and hands it back as Flying, so the code here leaves the vehicle
 * alone during those two.
 */
#include "game/play/Cat.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "game/audio/PlayFeedback.h"
#include "game/play/CatBody.h"
#include "game/play/GimmickParent.h"
#include "game/play/Wheel.h"
#include "game/toolkit/ActionExtensions.h"
#include "game/toolkit/TimedCallExtensions.h"
#include "game/toolkit/Vector2Extensions.h"

namespace {
// Front, back, front wheel and a fourth body (the goal hop reads [2] and [3]).
constexpr size_t RequiredBodies = 4;
// Length of the self-righting ray.
constexpr float GroundRayLength = 10.0f;
}  // namespace

// Calling an empty std::function throws, so the slots start filled and Clash or TriggerGoal may
// come before Initialize.
Cat::Cat()
    : clashAction(ActionExtensions::EmptyAction()),
      goalAction(ActionExtensions::EmptyAction()),
      endDrawMoveAction(ActionExtensions::EmptyAction()) {}

// ------------------------------------------------------------------ parts

CatBody* Cat::BodyAt(size_t index) const { return index < carBodies.size() ? carBodies[index].Get() : nullptr; }

// Null when the entry or its body is missing. Awake checks the first four entries, and code that
// dereferences the result directly relies on valid_ having been tested first.
Rigidbody2D* Cat::Front() const {
  CatBody* b = BodyAt(0);
  return b ? b->PhysicsBody() : nullptr;
}

Rigidbody2D* Cat::Back() const {
  CatBody* b = BodyAt(1);
  return b ? b->PhysicsBody() : nullptr;
}

Transform* Cat::FrontTransform() const {
  CatBody* b = BodyAt(0);
  return b ? b->transform() : nullptr;
}

Transform* Cat::BackTransform() const {
  CatBody* b = BodyAt(1);
  return b ? b->transform() : nullptr;
}

Vector3 Cat::FrontPosition() const {
  Transform* t = FrontTransform();
  return t ? t->position() : transform()->position();
}

// One touching body is enough, be it a wheel or a segment, so a vehicle lying on its side also
// counts as being on an object.
bool Cat::IsOnObject() const {
  for (const Ref<CatBody>& b : carBodies)
    if (b && b->IsOnObject()) return true;
  return false;
}

void Cat::SetTrigger(const char* name) {
  if (Animator* a = animator.Get()) a->SetTrigger(name);
}

// --------------------------------------------------------------- creation

void Cat::Awake() {
  moveSpeed = defaultMoveSpeed;
  facing = facing < 0.0f ? -1.0f : 1.0f;
  const std::string where = "Cat " + gameObject()->path() + ": ";
  valid_ = carBodies.size() >= RequiredBodies;
  if (!valid_) {
    Log::Error(where + "carBodies needs " + std::to_string(RequiredBodies) + " entries (front, back, front wheel, " +
               "fourth body), has " + std::to_string(carBodies.size()));
  }
  for (size_t i = 0; valid_ && i < RequiredBodies; ++i)
    if (!BodyAt(i) || !BodyAt(i)->PhysicsBody()) {
      Log::Error(where + "carBodies[" + std::to_string(i) + "] is missing or has no Rigidbody2D");
      valid_ = false;
    }
  // Written as a negation so that NaN is replaced too, not just zero and negative values.
  if (!(drawMoveSpeed > 0.0f)) {
    // A move that never advances would hold the vehicle in the air for good.
    Log::Error(where + "drawMoveSpeed must be positive; using 8");
    drawMoveSpeed = 8.0f;
  }

  // Filled even for an invalid vehicle, so the loops over allBodies still reach the bodies it does
  // have.
  for (Rigidbody2D* b : gameObject()->GetComponentsInChildren<Rigidbody2D>()) allBodies.emplace_back(b);
  if (!valid_) return;

  // Measured in world space while the vehicle is at rest; StretchStep turns this offset by the
  // front's rotation to place the wheel.
  frontWheelOffset = BodyAt(2)->transform()->position() - FrontTransform()->position();
  Rigidbody2D* front = Front();
  Rigidbody2D* back = Back();
  // Kept as fields because path travel moves the centres of mass to the origin and has to put
  // these values back afterwards.
  centerOfMassFront = front->centerOfMass() + Vector2(0.0f, centerOfMassOffsetY);
  centerOfMassBack = back->centerOfMass() + Vector2(0.0f, centerOfMassOffsetY);
  front->SetCenterOfMass(centerOfMassFront);
  back->SetCenterOfMass(centerOfMassBack);
}

void Cat::Initialize(Action clash, Action goal) {
  clashAction = clash ? std::move(clash) : ActionExtensions::EmptyAction();
  goalAction = goal ? std::move(goal) : ActionExtensions::EmptyAction();
  // The bodies outlive nothing of the vehicle, but a weak handle keeps a
  // late contact from reaching a vehicle that is already gone.
  const Ref<Cat> self(this);
  for (const Ref<CatBody>& body : carBodies) {
    if (!body) continue;
    body->Initialize(
        [self](PartType part, GimmickParent* g, Collider2D* other) {
          // The bodies share one counter for triggers and another for collisions. A contact
          // reaches the gimmick just when the counter's Enter or Exit returns true, not once for
          // each body that touches it.
          if (Cat* cat = self.Get(); cat && cat->triggerStayGimmicks.Enter(g)) g->TriggerEnter(cat, other, part);
        },
        [self](PartType part, GimmickParent* g, Collider2D* other) {
          if (Cat* cat = self.Get(); cat && cat->triggerStayGimmicks.Exit(g)) g->TriggerExit(cat, other, part);
        },
        [self](PartType part, GimmickParent* g, const Collision2D& c) {
          if (Cat* cat = self.Get(); cat && cat->collisionStayGimmicks.Enter(g)) g->CollisionEnter(cat, c, part);
        },
        [self](PartType part, GimmickParent* g, const Collision2D& c) {
          if (Cat* cat = self.Get(); cat && cat->collisionStayGimmicks.Exit(g)) g->CollisionExit(cat, c, part);
        });
  }
}

// ---------------------------------------------------------------- driving

void Cat::BeginMove() {
  state = CarState::Move;
  // The sign of facing reverses the motors: a moveSpeed of 2 becomes -2 on a vehicle that faces
  // left.
  for (const Ref<Wheel>& w : wheels)
    if (w) w->BeginMove(moveSpeed * facing);
  SetTrigger("Walk");
}

void Cat::StopMove() {
  state = CarState::Stop;
  StopMoveInternal();
}

// Leaves state alone, for callers such as BeginDrawMove and Respawn that have already set their
// own.
void Cat::StopMoveInternal() {
  for (const Ref<Wheel>& w : wheels)
    if (w) w->StopMove();
  SetTrigger("Idle");
}

void Cat::Brake() {
  for (const Ref<Wheel>& w : wheels)
    if (w) w->Brake();
}

void Cat::ResetMoveSpeed() {
  // Stopped before the speed is written, since a fade still running would overwrite it at its next
  // step.
  TimedCallExtensions::SafeStopRoutine(this, speedChangeRoutine);
  speedChangeRoutine = {};
  moveSpeed = defaultMoveSpeed;
}

// Holds the changed speed for time seconds, then fades it back to the default over decayTime. With
// a default of 1 and a magnification of 2, the speed is 2 during the hold and 2 + 0.5 * (1 - 2) =
// 1.5 halfway through the fade.
void Cat::ChangeMoveSpeedTemporary(float speedMagnification, float time, float decayTime) {
  TimedCallExtensions::SafeStopRoutine(this, speedChangeRoutine);
  const float speed = defaultMoveSpeed * speedMagnification;
  moveSpeed = speed;
  speedChangeRoutine = TimedCallExtensions::CallWaitForSeconds(this, time, [this, speed, decayTime] {
    // The fade takes over the handle of the wait, so stopping speedChangeRoutine cancels whichever
    // of the two phases is running.
    speedChangeRoutine = TimedCallExtensions::CallFixedLerp(this, decayTime, [this, speed](float p) {
      moveSpeed = speed + std::clamp(p, 0.0f, 1.0f) * (defaultMoveSpeed - speed);
    });
  });
}

void Cat::AddForce(Vector2 force, ForceMode2D mode) {
  for (const Ref<Rigidbody2D>& b : allBodies)
    if (b) b->AddForce(force, mode);
}

// ------------------------------------------------------------------- goal

void Cat::Goal() {
  isGoaled = true;
  TimedCallExtensions::SafeStopRoutine(this, speedChangeRoutine);
  speedChangeRoutine = {};
  // A stretch is cut short and contracts from where it got to; isGoaled then makes Update brake
  // and start the hop on landing. In the other states the brakes go on at once.
  if (state == CarState::Lengthen) {
    ImmediateShorten();
  } else {
    Brake();
    GoalAnimation();
  }
}

void Cat::GoalAnimation() {
  SetTrigger("Idle");
  // A goal in Shorten or in the air already started the timer; a second one
  // on landing would hop out of step with it.
  if (Engine::Current().routines().IsRunning(goalJumpRoutine)) return;
  // Runs until the vehicle is destroyed.
  goalJumpRoutine = TimedCallExtensions::CallTimer(this, std::numeric_limits<float>::max(), goalJumpInterval, [this](int) {
    CatBody* a = BodyAt(2);
    CatBody* b = BodyAt(3);
    // Both wheels must be touching something, so no impulse is added in the middle of a hop or
    // while one end hangs free.
    if (a && b && a->counter >= 1 && b->counter >= 1) {
      AddForce(Vector2::up() * goalJumpPower, ForceMode2D::Impulse);
      SetTrigger("Goal");
    }
  });
}

// ------------------------------------------------------------ rest states

void Cat::Reset() {
  TimedCallExtensions::SafeStopRoutine(this, drawMoveRoutine);
  drawMoveRoutine = {};
  ResetGravity();
  ResetMoveSpeed();
  for (Transform* t : {FrontTransform(), BackTransform()})
    if (t) {
      t->SetLocalPosition(Vector3{});
      t->SetLocalRotation(Quaternion::identity());
    }
  // A path step may have left a kinematic move pending for the next physics
  // step, which would carry a segment back to where the stopped move wanted
  // it. Moving each path-driven body to where it now is replaces that move.
  for (Rigidbody2D* b : {Front(), Back(), BodyAt(2) ? BodyAt(2)->PhysicsBody() : nullptr})
    if (b) {
      b->MovePosition(b->position());
      b->MoveRotation(b->rotation());
    }
  if (Renderer* r = splineRenderer.Get()) r->SetEnabled(false);
  if (FixedJoint2D* j = joint.Get()) j->SetEnabled(true);
  for (const Ref<Rigidbody2D>& b : allBodies)
    if (b) {
      b->SetSimulated(true);
      b->SetVelocity(Vector2::zero());
      b->SetAngularVelocity(0.0f);
    }
  triggerStayGimmicks.Clear();
  collisionStayGimmicks.Clear();
}

void Cat::Respawn() {
  state = CarState::Respawn;
  // A stretch freezes the back's rotation and Reset does not release it, so a respawn in
  // mid-stretch has to.
  ChangeConstraints(Back(), RigidbodyConstraints2D::None);
  StopMoveInternal();
  Reset();
}

void Cat::SetSkinDialogModel() {
  Reset();
  // Must follow Reset, which switches simulation on for the same bodies.
  for (const Ref<Rigidbody2D>& b : allBodies)
    if (b) b->SetSimulated(false);
}

void Cat::Freeze() {
  for (const Ref<Rigidbody2D>& b : allBodies)
    if (b) {
      b->SetVelocity(Vector2::zero());
      b->SetAngularVelocity(0.0f);
    }
}

void Cat::StopGravity() {
  for (const Ref<Rigidbody2D>& b : allBodies)
    if (b) b->SetGravityScale(0.0f);
}

// Sets the scale to 1 whatever it was before; a different scale in the template would not survive
// a path move.
void Cat::ResetGravity() {
  for (const Ref<Rigidbody2D>& b : allBodies)
    if (b) b->SetGravityScale(1.0f);
}

void Cat::ChangeConstraints(RigidbodyConstraints2D constraints) {
  for (const Ref<Rigidbody2D>& b : allBodies) ChangeConstraints(b.Get(), constraints);
}

void Cat::ChangeConstraints(Rigidbody2D* body, RigidbodyConstraints2D constraints) {
  if (body) body->SetConstraints(constraints);
}

void Cat::SetCenterOfMass(Rigidbody2D* body, Vector2 local) {
  if (body) body->SetCenterOfMass(local);
}

// ---------------------------------------------------------- state machine

void Cat::Update() {
  if (!valid_) return;
  if (nextDrawAction && state != CarState::Lengthen && state != CarState::Shorten && IsOnObject() &&
      state == CarState::Move && !isGoaled) {
    // Moved out and cleared before the call, so the slot is free again and the action runs once.
    // It sets the state to Lengthen, for which the switch below does nothing.
    Action queued = std::move(nextDrawAction);
    nextDrawAction = nullptr;
    queued();
  }
  switch (state) {
    case CarState::Respawn:
      if (IsOnObject()) {
        Landed();
        BeginMove();
      }
      break;
    case CarState::Flying:
      if (!IsOnObject()) {
        airborne_ = true;
        RightItself();
      } else {
        // A contraction that ends on the ground is no landing.
        if (std::exchange(airborne_, false)) Landed();
        if (isGoaled) {
          state = CarState::Stop;
          Brake();
          GoalAnimation();
        } else {
          BeginMove();
        }
      }
      break;
    case CarState::Stop:
    case CarState::Lengthen:
    case CarState::Shorten:
    case CarState::Move:
      break;
  }
}

void Cat::Landed() {
  PlayFeedback::SE("Se/Land");
  PlayFeedback::Vibrate(VibrationType::OnceWeak);
}

// Turns the front towards the slope below, or towards straight up when the ray hits nothing. The
// spin is proportional to the remaining angle, so it slows as the front comes level: an angle of
// 30 with a magnification of 2 gives a speed of 60, and 5 gives 10. The back follows through the
// weld.
void Cat::RightItself() {
  Rigidbody2D* front = Front();
  int layer = LayerMask::NameToLayer("Default");
  // Falls back to layer 0 when the name is unknown, as shifting by a negative number is undefined.
  const int mask = layer >= 0 ? 1 << layer : 1;
  const RaycastHit2D hit = Physics2D::Raycast(front->position(), Vector2::down(), GroundRayLength, mask);
  const Vector2 target = hit ? hit.normal : Vector2::up();
  front->SetAngularVelocity(Vector2Extensions::TargetAngle(target, front->up()) * angleReturnMagnification);
}
