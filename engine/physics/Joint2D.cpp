/*
 * Keeps one Box2D joint in step with the component's settings and bodies. OnEnable registers with
 * the world, and Refresh then either creates the joint through the subclass's Make, keeps it, or
 * destroys it when a requirement fails. Most setters go through Remake, because anchors and bodies
 * are fixed when a Box2D joint is created. world_ must stay set until DestroyJoint has run.
 */
#include "engine/physics/Joint2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

using b2c::FromB2;
using b2c::ToB2;

Joint2D::~Joint2D() {
  DestroyJoint();
  if (registered_ && world_) world_->RemoveJoint(this);
}

void Joint2D::OnEnable() {
  world_ = PhysicsWorld::Current();
  if (!world_) return;
  world_->AddJoint(this);
  registered_ = true;
  Refresh();
}

void Joint2D::OnDisable() {
  DestroyJoint();
  if (registered_ && world_) world_->RemoveJoint(this);
  registered_ = false;
}

void Joint2D::OnDestroy() { OnDisable(); }

bool Joint2D::Eligible() const {
  if (!enabled() || IsDestroyed() || !registered_) return false;
  GameObject* go = gameObject();
  return go && go->activeInHierarchy() && go->scene() && go->scene()->live() && world_ == PhysicsWorld::Current();
}

Rigidbody2D* Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

bool Joint2D::Uses(const Rigidbody2D* body) const {
  if (!body) return false;
  // Compares ids, so the connected body need not be resolved first.
  if (connectedBody_.id() == body->GetInstanceID()) return true;
  return gameObject() && body->gameObject() == gameObject();
}

void Joint2D::Refresh() {
  if (!Eligible()) {
    DestroyJoint();
    return;
  }
  Rigidbody2D* own = attachedRigidbody();
  if (!own) {
    if (!warned_) Log::Error(gameObject()->path() + ": " + type()->name + " needs a Rigidbody2D on its object");
    warned_ = true;
    DestroyJoint();
    return;
  }
  Rigidbody2D* other = connectedBody_.Get();
  b2Body* a = own->EnsureBody();
  // A connected body that was set but is gone leaves the joint idle.
  b2Body* b = other ? other->EnsureBody() : (connectedBody_.id() ? nullptr : world_->groundBody());
  if (!a || !b) {
    DestroyJoint();
    return;
  }
  if (a == b) {
    if (!warned_) Log::Error(gameObject()->path() + ": " + type()->name + " connects a body to itself");
    warned_ = true;
    DestroyJoint();
    return;
  }
  // Same two bodies: the live joint is kept. Changed settings therefore need Remake, which
  // destroys the joint before coming here.
  if (joint_ && bodyA_ == own && bodyB_ == other) return;
  DestroyJoint();
  // Takes the own anchor through world space into the other body's frame. With unrotated bodies at
  // (0, 0) and (3, 0), anchor (1, 0) gives connected anchor (-2, 0), so the joint starts without
  // stretch.
  if (autoConfigure_) connectedAnchor_ = FromB2(b->GetLocalPoint(a->GetWorldPoint(ToB2(anchor_))));
  joint_ = Make(world_->world(), a, b, anchor_, connectedAnchor_);
  if (!joint_) return;
  joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
  bodyA_ = own;
  bodyB_ = other;
}

void Joint2D::DestroyJoint() {
  if (joint_ && world_) world_->world().DestroyJoint(joint_);
  joint_ = nullptr;
  bodyA_ = bodyB_ = nullptr;
}

void Joint2D::Remake() {
  DestroyJoint();
  Refresh();
}

void Joint2D::SetConnectedBody(Ref<Rigidbody2D> body) {
  if (connectedBody_ == body) return;
  connectedBody_ = body;
  // Tests registered_ and not joint_, since a joint idle for lack of a body may become possible
  // now.
  if (registered_) Remake();
}

void Joint2D::SetAnchor(Vector2 a) {
  if (!physics_math::Finite(a)) return;
  anchor_ = a;
  if (joint_) Remake();
}

void Joint2D::SetConnectedAnchor(Vector2 a) {
  if (!physics_math::Finite(a)) return;
  // Cleared first, or the remake would overwrite the given anchor with a computed one.
  autoConfigure_ = false;
  SetConnectedAnchorValue(a);
}

// Leaves the automatic mode as it is. While that mode is on, no remake follows, because Refresh
// would replace the value anyway.
void Joint2D::SetConnectedAnchorValue(Vector2 a) {
  if (!physics_math::Finite(a)) return;
  connectedAnchor_ = a;
  if (joint_ && !autoConfigure_) Remake();
}

void Joint2D::SetAutoConfigureConnectedAnchor(bool value) { autoConfigure_ = value; }

void Joint2D::SetEnableCollision(bool value) {
  if (enableCollision_ == value) return;
  enableCollision_ = value;
  if (joint_) Remake();
}

Vector2 Joint2D::reactionForce() const {
  // Box2D turns the last step's impulse into a force using the inverse step time, 50 for a step of
  // 0.02 s, so before any step the result is zero.
  if (!joint_ || !world_ || world_->lastStepTime() <= 0.0f) return {};
  return FromB2(joint_->GetReactionForce(1.0f / world_->lastStepTime()));
}

float Joint2D::reactionTorque() const {
  if (!joint_ || !world_ || world_->lastStepTime() <= 0.0f) return 0.0f;
  return joint_->GetReactionTorque(1.0f / world_->lastStepTime());
}
