/*
 * Keeps a component's Box2D body and its Transform in step, in both directions. EnsureBody makes
 * the body once the component qualifies; DestroyBody removes it and saves the velocities for the
 * next one. While a body exists it holds the pose and velocity, and their getters fall back to the
 * transform or stored values without it. Around a world step, BeforeStep turns pending moves and
 * frozen axes into velocities, then AfterStep settles the exact pose and writes it to the
 * transform if needed. ApplyMassOverride has to follow whatever makes Box2D recompute the mass.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"

using b2c::FromB2;
using b2c::ToB2;
using physics_math::Finite;

namespace {
b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}
}  // namespace

Rigidbody2D::~Rigidbody2D() { DestroyBody(); }

void Rigidbody2D::OnEnable() { EnsureBody(); }
void Rigidbody2D::OnDisable() { DestroyBody(); }
void Rigidbody2D::OnDestroy() { DestroyBody(); }

// Asks for enabled() rather than isActiveAndEnabled(), so a body may exist before OnEnable has
// run. removing_ makes this false while DestroyBody is at work.
bool Rigidbody2D::Eligible() const {
  if (!enabled() || IsDestroyed() || removing_) return false;
  GameObject* go = gameObject();
  return go && go->activeInHierarchy() && go->scene() && go->scene()->live() && PhysicsWorld::Current();
}

b2Body* Rigidbody2D::EnsureBody() {
  // A nested call during CreateBody gets body_ as it stands, possibly null, instead of starting a
  // second body.
  if (body_ || creating_) return body_;
  if (!Eligible()) return nullptr;
  CreateBody(PhysicsWorld::Current());
  return body_;
}

void Rigidbody2D::CreateBody(PhysicsWorld* w) {
  creating_ = true;
  Transform* t = transform();
  Vector3 p = t->position();
  float angle = physics_math::ZAngle(t->rotation());
  if (!Finite(Vector2(p)) || !Finite(angle)) {
    Log::Error(gameObject()->path() + ": Rigidbody2D has a non-finite pose; its body starts at the origin");
    // Clears z as well, so worldZ_ becomes 0 and the next pose written to the transform carries
    // that.
    p = {};
    angle = 0.0f;
  }
  b2BodyDef def;
  def.type = ToB2(bodyType_);
  def.position = {p.x, p.y};
  def.angle = angle;
  def.linearVelocity = ToB2(velocity_);
  def.angularVelocity = angularVelocity_ * Mathf::Deg2Rad;
  def.linearDamping = drag_;
  def.angularDamping = angularDrag_;
  def.gravityScale = gravityScale_;
  def.fixedRotation = freezeRotation();
  def.bullet = collisionDetection_ == CollisionDetectionMode2D::Continuous;
  def.enabled = simulated_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  world_ = w;
  body_ = w->world().CreateBody(&def);
  // Records the starting pose as already synced, so AfterStep leaves the transform alone until the
  // body really moves.
  syncedPosition_ = {p.x, p.y};
  syncedAngle_ = angle;
  worldZ_ = p.z;
  w->AddBody(this);
  creating_ = false;
  {
    // Colliders below move here from the body above (or the static body).
    ContactTracker::SuspendScope quiet(w->tracker());
    for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>()) c->Refresh();
  }
  // Has to wait for the colliders: adding fixtures makes Box2D recompute mass and centre, which
  // would undo an override set earlier.
  ApplyMassOverride();
  w->RefreshJointsOf(this);
  if (!isActiveAndEnabled()) w->AddEarly(this);
}

void Rigidbody2D::DestroyBody() {
  if (!body_) {
    if (world_) world_->RemoveEarly(this);
    return;
  }
  removing_ = true;
  PhysicsWorld* w = world_;
  w->DropJointsOf(this);
  // Read back while the body still exists; CreateBody feeds these values to the next body. Box2D
  // works in radians, the stored spin is in degrees.
  velocity_ = FromB2(body_->GetLinearVelocity());
  angularVelocity_ = body_->GetAngularVelocity() * Mathf::Rad2Deg;
  {
    // Colliders fall to the next body above, or the static body.
    ContactTracker::SuspendScope quiet(w->tracker());
    // Loops over a copy because Refresh can change colliders_ as colliders move to another body.
    std::vector<Collider2D*> attached = colliders_;
    for (Collider2D* c : attached) c->Refresh();
    // Whatever is still attached after the refresh is detached before the body goes, since Box2D
    // frees a body's remaining fixtures along with it.
    attached = colliders_;
    for (Collider2D* c : attached) c->Detach();
  }
  w->world().DestroyBody(body_);
  body_ = nullptr;
  w->RemoveBody(this);
  w->RemoveEarly(this);
  world_ = nullptr;
  // A move requested but not yet stepped is dropped with the body.
  moveFlags_ = 0;
  removing_ = false;
}

// Only drops the pointers: no Box2D call is made and the velocities are not saved. A later
// DestroyBody then finds nothing to do.
void Rigidbody2D::ForgetWorld() {
  body_ = nullptr;
  world_ = nullptr;
  colliders_.clear();
}

void Rigidbody2D::ApplyMassOverride() {
  // Only dynamic bodies have a mass in Box2D; SetMassData ignores the others.
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  b2MassData md;
  body_->GetMassData(&md);
  if (!(md.mass > 0.0f)) {
    // Box2D 2.4 leaves a body without dense shapes massless, and a massless
    // dynamic body ignores gravity and forces. It weighs 1 instead.
    md.mass = 1.0f;
    // A chosen centre still counts here. With zero inertia, Box2D gives the body no angular
    // response to torque.
    md.center = centerOverride_ ? ToB2(center_) : b2Vec2_zero;
    md.I = 0.0f;
    body_->SetMassData(&md);
    return;
  }
  if (!centerOverride_) return;
  const float m = md.mass;
  // Box2D reports inertia about the body's origin, so the parallel axis term is taken off and
  // added again for the new centre. With mass 2, inertia 5 and centre (1, 0), centred is 5 - 2 =
  // 3; moving the centre to (0, 2) gives 3 + 2 * 4 = 11. A body with fixed rotation has a centred
  // value of about 0 and ends up with zero inertia below.
  const float centred = md.I - m * b2Dot(md.center, md.center);
  md.center = ToB2(center_);
  md.I = centred + m * b2Dot(md.center, md.center);
  // Box2D requires a positive inertia about the centre once it takes it back.
  if (!(centred > 0.0f) || !(md.I - m * b2Dot(md.center, md.center) > 0.0f)) md.I = 0.0f;
  body_->SetMassData(&md);
}

// Callers must have checked body_. SetTransform does not wake a sleeping body, hence the explicit
// wake.
void Rigidbody2D::Teleport(Vector2 p, float radians) {
  body_->SetTransform(ToB2(p), radians);
  if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
}

void Rigidbody2D::OnTransformChanged() {
  if (!body_) return;
  Transform* t = transform();
  Vector3 p = t->position();
  // A quaternion cannot hold whole turns while a Box2D angle keeps counting them, so the angle is
  // matched against the body's own.
  float angle = physics_math::NearestTurn(physics_math::ZAngle(t->rotation()), body_->GetAngle());
  if (!Finite(Vector2(p)) || !Finite(angle)) {
    Log::Error(gameObject()->path() + ": transform set to a non-finite pose; its body stays where it was");
    return;
  }
  const b2Vec2& cur = body_->GetPosition();
  if (std::fabs(cur.x - p.x) > 1e-6f || std::fabs(cur.y - p.y) > 1e-6f || std::fabs(body_->GetAngle() - angle) > 1e-6f)
    Teleport(p, angle);
  // The transform already has this pose, so AfterStep must not see it as a change. This also runs
  // when the difference was too small to teleport.
  syncedPosition_ = FromB2(body_->GetPosition());
  syncedAngle_ = body_->GetAngle();
  worldZ_ = p.z;
  // A new parent changes the order in which poses are written back.
  int depth = 0;
  // Becomes the nearest ancestor with a live body, while depth counts all ancestors up to the
  // root.
  Rigidbody2D* parentBody = nullptr;
  for (GameObject* g = gameObject()->parentObject(); g; g = g->parentObject()) {
    ++depth;
    if (!parentBody)
      if (auto* rb = g->GetComponent<Rigidbody2D>(); rb && rb->body_) parentBody = rb;
  }
  if (world_ && (depth != depth_ || parentBody != parentBody_)) world_->HierarchyChanged();
}

// ------------------------------------------------------------ properties

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (bodyType_ == type) return;
  bodyType_ = type;
  if (!body_) return;
  // SetType destroys the body's contacts, so the tracker is suspended meanwhile. It also
  // recomputes the mass, which is why the override is applied again.
  ContactTracker::SuspendScope quiet(world_->tracker());
  body_->SetType(ToB2(type));
  ApplyMassOverride();
}

void Rigidbody2D::SetSimulated(bool value) {
  if (simulated_ == value) return;
  simulated_ = value;
  if (body_) body_->SetEnabled(value);
}

// With a body, a value just set is seen here at once, although the transform only follows after
// the step.
Vector2 Rigidbody2D::position() const {
  if (body_) return FromB2(body_->GetPosition());
  return Vector2(transform()->position());
}

void Rigidbody2D::SetPosition(Vector2 p) {
  if (!Finite(p)) {
    Log::Error(gameObject()->path() + ": Rigidbody2D position must be finite");
    return;
  }
  if (body_)
    Teleport(p, body_->GetAngle());
  else
    transform()->SetPosition(Vector3(p.x, p.y, transform()->position().z));
}

float Rigidbody2D::rotation() const {
  if (body_) return body_->GetAngle() * Mathf::Rad2Deg;
  return physics_math::ZAngle(transform()->rotation()) * Mathf::Rad2Deg;
}

// Without a body the whole rotation is replaced, so any tilt about x or y is lost; SetPosition, by
// contrast, keeps z.
void Rigidbody2D::SetRotation(float degrees) {
  if (!Finite(degrees)) {
    Log::Error(gameObject()->path() + ": Rigidbody2D rotation must be finite");
    return;
  }
  if (body_)
    Teleport(FromB2(body_->GetPosition()), degrees * Mathf::Deg2Rad);
  else
    transform()->SetRotation(Quaternion::Euler(0.0f, 0.0f, degrees));
}

// velocity_ may be out of date while a body exists, because the simulation changes only the body's
// value.
Vector2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vector2 v) {
  if (!Finite(v)) {
    Log::Error(gameObject()->path() + ": Rigidbody2D velocity must be finite");
    return;
  }
  velocity_ = v;
  if (body_) body_->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!Finite(degreesPerSecond)) {
    Log::Error(gameObject()->path() + ": Rigidbody2D angular velocity must be finite");
    return;
  }
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!Finite(scale)) return;
  gravityScale_ = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    // A body asleep in the air would otherwise ignore its new gravity.
    body_->SetAwake(true);
  }
}

void Rigidbody2D::SetDrag(float d) {
  if (!Finite(d)) return;
  // Negative values become 0, since negative damping would speed the body up.
  drag_ = std::max(0.0f, d);
  if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float d) {
  if (!Finite(d)) return;
  angularDrag_ = std::max(0.0f, d);
  if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D c) {
  // Keeps the three constraint bits and drops the rest: 13 becomes 5. Box2D itself can only fix
  // rotation; the two position axes are held by BeforeStep and AfterStep.
  constraints_ = static_cast<RigidbodyConstraints2D>(static_cast<int32_t>(c) & 7);
  if (!body_) return;
  if (body_->IsFixedRotation() != freezeRotation()) {
    body_->SetFixedRotation(freezeRotation());  // recomputes the mass
    ApplyMassOverride();
  }
  body_->SetAwake(true);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  auto bits = static_cast<int32_t>(constraints_);
  // 4 is the rotation bit, so frozen axes are untouched: 3 becomes 7 when freezing and 3 again
  // when released.
  bits = freeze ? (bits | 4) : (bits & ~4);
  SetConstraints(static_cast<RigidbodyConstraints2D>(bits));
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
  collisionDetection_ = mode;
  if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

float Rigidbody2D::mass() const {
  // Reading the mass may create the body, because the value comes from its fixtures. The result is
  // 0 when no body is allowed yet.
  b2Body* b = const_cast<Rigidbody2D*>(this)->EnsureBody();
  return b ? b->GetMass() : 0.0f;
}

float Rigidbody2D::inertia() const {
  b2Body* b = const_cast<Rigidbody2D*>(this)->EnsureBody();
  if (!b) return 0.0f;
  b2Vec2 c = b->GetLocalCenter();
  // GetInertia is about the body's origin, so the parallel axis term comes off: inertia 20, mass 2
  // and centre (3, 0) give 20 - 18 = 2.
  return b->GetInertia() - b->GetMass() * b2Dot(c, c);
}

Vector2 Rigidbody2D::centerOfMass() const {
  b2Body* b = const_cast<Rigidbody2D*>(this)->EnsureBody();
  if (b) return FromB2(b->GetLocalCenter());
  return centerOverride_ ? center_ : Vector2{};
}

void Rigidbody2D::SetCenterOfMass(Vector2 local) {
  if (!Finite(local)) {
    Log::Error(gameObject()->path() + ": centre of mass must be finite");
    return;
  }
  // Remembered even without a body; CreateBody applies it later.
  centerOverride_ = true;
  center_ = local;
  EnsureBody();
  ApplyMassOverride();
  if (body_) body_->SetAwake(true);
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
  b2Body* b = const_cast<Rigidbody2D*>(this)->EnsureBody();
  if (b) return FromB2(b->GetWorldCenter());
  return GetRelativePoint(centerOfMass());
}

Vector2 Rigidbody2D::right() const {
  float a = rotation() * Mathf::Deg2Rad;
  return {std::cos(a), std::sin(a)};
}

Vector2 Rigidbody2D::up() const {
  float a = rotation() * Mathf::Deg2Rad;
  return {-std::sin(a), std::cos(a)};
}

// Undoes translation, then rotation; the transform's scale plays no part. For a body at (1, 0)
// turned 90 degrees, world (1, 2) gives d = (0, 2) and local (2, 0), which GetRelativePoint turns
// back into (1, 2).
Vector2 Rigidbody2D::GetPoint(Vector2 worldPoint) const {
  if (body_) return FromB2(body_->GetLocalPoint(ToB2(worldPoint)));
  float a = rotation() * Mathf::Deg2Rad;
  Vector2 d = worldPoint - position();
  return {std::cos(a) * d.x + std::sin(a) * d.y, -std::sin(a) * d.x + std::cos(a) * d.y};
}

Vector2 Rigidbody2D::GetRelativePoint(Vector2 localPoint) const {
  if (body_) return FromB2(body_->GetWorldPoint(ToB2(localPoint)));
  float a = rotation() * Mathf::Deg2Rad;
  return position() + Vector2{std::cos(a) * localPoint.x - std::sin(a) * localPoint.y,
                              std::sin(a) * localPoint.x + std::cos(a) * localPoint.y};
}

void Rigidbody2D::MovePosition(Vector2 target) {
  if (!Finite(target)) {
    Log::Error(gameObject()->path() + ": MovePosition target must be finite");
    return;
  }
  // Only records the target; of several calls before a step, the last wins.
  movePosition_ = target;
  moveFlags_ |= MovePos;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!Finite(degrees)) {
    Log::Error(gameObject()->path() + ": MoveRotation angle must be finite");
    return;
  }
  moveRotation_ = degrees * Mathf::Deg2Rad;
  moveFlags_ |= MoveRot;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  // Dropped silently without a body; none is created for it. A force acts over the coming step, an
  // impulse at once: on mass 2, a force of 10 over 0.02 s adds 0.1 to the speed, an impulse of 10
  // adds 5.
  if (!body_ || !Finite(force)) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  else
    body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
  if (!body_ || !Finite(force) || !Finite(worldPoint)) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
  else
    body_->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_ || !Finite(torque)) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyAngularImpulse(torque, true);
  else
    body_->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }
void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}
void Rigidbody2D::Sleep() {
  // Box2D also zeroes the velocities and pending forces of a body put to sleep.
  if (body_) body_->SetAwake(false);
}

// ------------------------------------------------------------ stepping

void Rigidbody2D::BeforeStep(float dt) {
  if (!body_ || !body_->IsEnabled()) return;
  if (moveFlags_ && dt > 0.0f && body_->GetType() != b2_staticBody) {
    // Velocities that carry the body to the target over this step, so that
    // it pushes what lies in its way; AfterStep puts it there exactly.
    const float inv = 1.0f / dt;
    const float angle = body_->GetAngle();
    const float targetAngle = (moveFlags_ & MoveRot) ? moveRotation_ : angle;
    if (moveFlags_ & MovePos) {
      // Box2D's linear velocity is that of the centre of mass, not the origin, so the target is
      // converted to where the centre will be after the turn. A centre 1 unit away with dt 0.02
      // needs a speed of 50.
      b2Vec2 targetCentre = ToB2(movePosition_) + b2Mul(b2Rot(targetAngle), body_->GetLocalCenter());
      body_->SetLinearVelocity(inv * (targetCentre - body_->GetWorldCenter()));
    }
    if (moveFlags_ & MoveRot) body_->SetAngularVelocity((targetAngle - angle) * inv);
    body_->SetAwake(true);
  }
  const bool fx = HasConstraint(constraints_, RigidbodyConstraints2D::FreezePositionX);
  const bool fy = HasConstraint(constraints_, RigidbodyConstraints2D::FreezePositionY);
  if (fx || fy) {
    b2Vec2 v = body_->GetLinearVelocity();
    if (fx) v.x = 0.0f;
    if (fy) v.y = 0.0f;
    body_->SetLinearVelocity(v);
    // Remembered so that AfterStep can undo drift along a frozen axis, as contacts may push the
    // body during the step.
    frozenPosition_ = FromB2(body_->GetPosition());
  }
}

void Rigidbody2D::AfterStep() {
  // Parents have to run before their children, which read this flag below.
  movedThisStep_ = false;
  if (!body_) return;
  if (moveFlags_) {
    // Whichever half was not requested keeps the value the step produced. This also runs when
    // BeforeStep set no velocity, as for a static body.
    b2Vec2 p = (moveFlags_ & MovePos) ? ToB2(movePosition_) : body_->GetPosition();
    float a = (moveFlags_ & MoveRot) ? moveRotation_ : body_->GetAngle();
    body_->SetTransform(p, a);
    if (moveFlags_ & MovePos) body_->SetLinearVelocity(b2Vec2_zero);
    if (moveFlags_ & MoveRot) body_->SetAngularVelocity(0.0f);
    moveFlags_ = 0;
  } else if (body_->IsEnabled()) {
    const bool fx = HasConstraint(constraints_, RigidbodyConstraints2D::FreezePositionX);
    const bool fy = HasConstraint(constraints_, RigidbodyConstraints2D::FreezePositionY);
    if (fx || fy) {
      b2Vec2 p = body_->GetPosition();
      b2Vec2 v = body_->GetLinearVelocity();
      if (fx) p.x = frozenPosition_.x, v.x = 0.0f;
      if (fy) p.y = frozenPosition_.y, v.y = 0.0f;
      if (p.x != body_->GetPosition().x || p.y != body_->GetPosition().y) body_->SetTransform(p, body_->GetAngle());
      body_->SetLinearVelocity(v);
    }
  }

  const b2Vec2& p = body_->GetPosition();
  const float a = body_->GetAngle();
  // Writing a parent's pose carries the child's transform along even if the child's body stayed
  // put, so the child is then written again.
  const bool parentMoved = parentBody_ && parentBody_->movedThisStep_;
  if (!parentMoved && p.x == syncedPosition_.x && p.y == syncedPosition_.y && a == syncedAngle_) return;
  world_->WritePose(transform(), p.x, p.y, worldZ_, a);
  syncedPosition_ = {p.x, p.y};
  syncedAngle_ = a;
  movedThisStep_ = true;
}
