/*
 * Runs a Box2D world in two phases per step. PhysicsStep brings layers and bodies up to date and
 * steps the solver, while the contact listener only records into a ContactTracker;
 * AfterPhysicsStep then copies body poses to transforms and hands the recorded contacts to game
 * code. Poses go out parents first, because a child's local pose is worked out from its parent's
 * new world matrix. The lists of bodies, colliders and joints hold raw pointers without owning
 * them, so a component has to be removed before it is destroyed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody2D.h"

using b2c::ColliderOf;
using b2c::FromB2;

namespace {
PhysicsWorld* g_world = nullptr;

template <class T>
void Erase(std::vector<T*>& v, T* item) {
  // An item that is not listed is ignored, so removing twice does no harm; the order of the rest
  // is kept.
  auto it = std::find(v.begin(), v.end(), item);
  if (it != v.end()) v.erase(it);
}
}  // namespace

// Box2D's hooks. They only record; see ContactTracker.
struct PhysicsWorld::Callbacks : b2ContactListener, b2ContactFilter, b2DestructionListener {
  ContactTracker* tracker = nullptr;
  PhysicsLayers* layers = nullptr;
  std::vector<ContactEvent> delivering;
  // Held as Ref, so a component destroyed by an earlier handler reads as null when its turn comes.
  std::vector<Ref<Behaviour>> receivers;
  Collision2D collision;  // reused, so that delivery does not allocate
  // Remembers per type whether it derives from Behaviour, which saves a dynamic_cast for each
  // component at each contact.
  std::vector<std::pair<const TypeInfo*, bool>> behaviourTypes;

  // A parent's frame, worked out once per step for all its child bodies.
  struct Frame {
    const Transform* t;
    bool ok;
    float inv[9];  // inverse of the linear part, row-major
    Vector3 origin;
    Quaternion invRotation;
  };
  std::vector<Frame> frames;

  // The returned reference points into `frames`, so a later call that adds a frame may invalidate
  // it. The parent's pose must be final before the first call in a step, because the cached frame
  // is not refreshed until the list is cleared.
  const Frame& FrameOf(const Transform* t) {
    for (const Frame& f : frames)
      if (f.t == t) return f;
    Frame f{t, false, {}, {}, {}};
    const Matrix4x4 m = t->localToWorldMatrix();
    const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const float d = m.at(1, 0), e = m.at(1, 1), g = m.at(1, 2);
    const float h = m.at(2, 0), i = m.at(2, 1), k = m.at(2, 2);
    const float det = a * (e * k - g * i) - b * (d * k - g * h) + c * (d * i - e * h);
    // The determinant shrinks with the cube of a uniform scale: 0.001 gives 1e-9 and is inverted,
    // 0.00001 gives 1e-15 and leaves `ok` false.
    if (std::fabs(det) > 1e-12f) {
      const float r = 1.0f / det;
      const float inv[9] = {(e * k - g * i) * r, (c * i - b * k) * r, (b * g - c * e) * r,
                            (g * h - d * k) * r, (a * k - c * h) * r, (c * d - a * g) * r,
                            (d * i - e * h) * r, (b * h - a * i) * r, (a * e - b * d) * r};
      std::copy(inv, inv + 9, f.inv);
      f.origin = {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
      f.invRotation = Quaternion::Inverse(t->rotation());
      f.ok = true;
    }
    frames.push_back(f);
    return frames.back();
  }

  bool IsBehaviour(Component* c) {
    const TypeInfo* type = c->type();
    // Without type info there is no key to cache under, so the cast is done every time.
    if (!type) return dynamic_cast<Behaviour*>(c) != nullptr;
    for (const auto& [t, yes] : behaviourTypes)
      if (t == type) return yes;
    bool yes = dynamic_cast<Behaviour*>(c) != nullptr;
    behaviourTypes.emplace_back(type, yes);
    return yes;
  }

  void BeginContact(b2Contact* c) override {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    const bool trigger = fa->IsSensor() || fb->IsSensor();
    ContactGeometry g;
    // Sensors have no contact manifold, so trigger events carry the default geometry.
    if (!trigger) {
      b2WorldManifold wm;
      c->GetWorldManifold(&wm);
      g.pointCount = std::min(c->GetManifold()->pointCount, 2);
      g.normal = FromB2(wm.normal);
      for (int i = 0; i < g.pointCount; ++i) {
        g.points[i] = FromB2(wm.points[i]);
        g.separations[i] = wm.separations[i];
      }
      // Velocity is B's minus A's at the first contact point, so spin counts too; with no points,
      // A's centre of mass stands in.
      b2Vec2 at = g.pointCount > 0 ? wm.points[0] : fa->GetBody()->GetWorldCenter();
      g.relativeVelocity = FromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(at) -
                                  fa->GetBody()->GetLinearVelocityFromWorldPoint(at));
    }
    tracker->Begin(a, b, trigger, g);
  }
  void EndContact(b2Contact* c) override {
    Collider2D* a = ColliderOf(c->GetFixtureA());
    Collider2D* b = ColliderOf(c->GetFixtureB());
    if (a && b) tracker->End(a, b);
  }
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return true;
    // Uses the layer cached on the collider, which PhysicsStep brings up to date before the solver
    // runs.
    return layers->Collides(a->cachedLayer(), b->cachedLayer());
  }
  // Joints and fixtures are always removed by their components before Box2D
  // would drop them; these only guard against a missed case.
  void SayGoodbye(b2Joint* j) override {
    if (Joint2D* joint = b2c::JointOf(j)) joint->ForgetWorld();
  }
  void SayGoodbye(b2Fixture*) override {}
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      callbacks_(std::make_unique<Callbacks>()),
      tracker_(std::make_unique<ContactTracker>()),
      layers_(std::make_unique<PhysicsLayers>()) {
  if (g_world) Log::Warning("a second PhysicsWorld replaces the first as the current one");
  g_world = this;
  callbacks_->tracker = tracker_.get();
  callbacks_->layers = layers_.get();
  world_->SetContactListener(callbacks_.get());
  world_->SetContactFilter(callbacks_.get());
  world_->SetDestructionListener(callbacks_.get());
  b2BodyDef def;
  def.type = b2_staticBody;
  ground_ = world_->CreateBody(&def);
  if (Engine::HasCurrent()) layers_->LoadFile((Engine::Current().contentRoot() / "settings" / "layers.json").string());
}

PhysicsWorld::~PhysicsWorld() {
  // Components outliving the world (they should not) must not reach into it.
  for (Joint2D* j : joints_) j->ForgetWorld();
  // Runs while the Box2D world still exists, since the members are destroyed only after this body
  // ends.
  for (Collider2D* c : colliders_) c->ForgetWorld();
  for (Rigidbody2D* b : bodies_) b->ForgetWorld();
  // Members die in reverse order of declaration, so the callbacks go before the b2World; it must
  // not keep pointers to them.
  world_->SetContactListener(nullptr);
  world_->SetContactFilter(nullptr);
  world_->SetDestructionListener(nullptr);
  // A world that was already replaced must not clear its successor.
  if (g_world == this) g_world = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return g_world; }

Vector2 PhysicsWorld::gravity() const { return FromB2(world_->GetGravity()); }

void PhysicsWorld::SetGravity(Vector2 g) {
  if (!physics_math::Finite(g)) {
    Log::Error("Physics2D gravity must be finite");
    return;
  }
  world_->SetGravity(b2c::ToB2(g));
  // The solver skips sleeping bodies, which would otherwise hang where they rest under the new
  // gravity.
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsWorld::SetIterations(int velocity, int position) {
  velocityIterations_ = std::max(1, velocity);
  positionIterations_ = std::max(1, position);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !layers_->Collides(a, b); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("IgnoreLayerCollision: layers are 0 to 31");
    return;
  }
  layers_->SetIgnore(a, b, ignore);
  // Box2D keeps its filter decision for existing contacts; Refilter makes it ask ShouldCollide
  // again. Only colliders on one of the two layers can be affected.
  for (Collider2D* c : colliders_)
    if (c->cachedLayer() == a || c->cachedLayer() == b)
      for (b2Fixture* f : c->fixtures()) f->Refilter();
}

void PhysicsWorld::AddBody(Rigidbody2D* b) {
  bodies_.push_back(b);
  orderDirty_ = true;
}
void PhysicsWorld::RemoveBody(Rigidbody2D* b) {
  Erase(bodies_, b);
  orderDirty_ = true;
}
void PhysicsWorld::AddCollider(Collider2D* c) { colliders_.push_back(c); }
void PhysicsWorld::RemoveCollider(Collider2D* c) { Erase(colliders_, c); }
void PhysicsWorld::AddJoint(Joint2D* j) {
  if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
}
void PhysicsWorld::RemoveJoint(Joint2D* j) { Erase(joints_, j); }
void PhysicsWorld::AddEarly(Behaviour* b) {
  if (std::find(early_.begin(), early_.end(), b) == early_.end()) early_.push_back(b);
}
void PhysicsWorld::RemoveEarly(Behaviour* b) { Erase(early_, b); }

void PhysicsWorld::RefreshJointsOf(Rigidbody2D* b) {
  // Refresh may create bodies (and so call back here); walk a copy.
  std::vector<Joint2D*> list = joints_;
  // The copy may hold joints removed by an earlier Refresh, so membership is checked before the
  // pointer is used.
  for (Joint2D* j : list)
    if (std::find(joints_.begin(), joints_.end(), j) != joints_.end() && j->Uses(b)) j->Refresh();
}

void PhysicsWorld::DropJointsOf(Rigidbody2D* b) {
  for (Joint2D* j : joints_)
    if (j->bodyA_ == b || j->bodyB_ == b || j->Uses(b)) j->DestroyJoint();
}

// Bodies and colliders made early for a parent's Awake, whose own OnEnable
// never came (the object was deactivated first), leave the world here.
void PhysicsWorld::ValidateEarly() {
  if (early_.empty()) return;
  std::vector<Behaviour*> list;
  // Swapping leaves early_ empty, so an AddEarly or RemoveEarly made during the clean-up does not
  // disturb the list being walked.
  list.swap(early_);
  for (Behaviour* b : list) {
    if (b->isActiveAndEnabled()) continue;
    if (auto* rb = dynamic_cast<Rigidbody2D*>(b))
      rb->DestroyBody();
    else if (auto* c = dynamic_cast<Collider2D*>(b))
      c->Detach();
  }
}

void PhysicsWorld::PhysicsStep(float dt) {
  ValidateEarly();
  // Layer changes are found by polling here, ahead of the step, so that the filter sees them.
  for (Collider2D* c : colliders_)
    if (c->gameObject()->layer() != c->cachedLayer()) c->UpdateLayer();
  for (Rigidbody2D* b : bodies_) b->BeforeStep(dt);
  // A zero, negative or non-finite dt skips the solver, but BeforeStep has run and the step still
  // counts.
  if (dt > 0.0f && std::isfinite(dt)) world_->Step(dt, velocityIterations_, positionIterations_);
  lastDt_ = dt;
  ++stepCount_;
}

// Depth is the number of ancestor objects, with or without bodies: a root has 0 and its grandchild
// 2, so the root is written first. The walk goes on to the top after parentBody_ is found, because
// the depth needs every ancestor.
void PhysicsWorld::UpdateSyncOrder() {
  if (!orderDirty_) return;
  orderDirty_ = false;
  for (Rigidbody2D* b : bodies_) {
    b->parentBody_ = nullptr;
    b->depth_ = 0;
    for (GameObject* g = b->gameObject()->parentObject(); g; g = g->parentObject()) {
      ++b->depth_;
      if (b->parentBody_) continue;
      for (const auto& comp : g->components())
        if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->body_) {
          b->parentBody_ = rb;
          break;
        }
    }
  }
  syncOrder_ = bodies_;
  // A stable sort keeps bodies of equal depth in the order they were added.
  std::stable_sort(syncOrder_.begin(), syncOrder_.end(),
                   [](const Rigidbody2D* x, const Rigidbody2D* y) { return x->depth_ < y->depth_; });
}

// Takes a world pose and stores it as a local one. For a root the two are the same.
void PhysicsWorld::WritePose(Transform* t, float x, float y, float z, float radians) {
  const Quaternion q = physics_math::FromZAngle(radians);
  const Transform* parent = t->parent();
  if (!parent) {
    t->SetLocalPoseSilently({x, y, z}, q);
    return;
  }
  const Callbacks::Frame& f = callbacks_->FrameOf(parent);
  if (!f.ok) {
    t->SetWorldPoseSilently({x, y, z}, q);  // a parent scaled to nothing
    return;
  }
  // Local position is the inverse linear part times the offset from the parent's origin. With an
  // unrotated parent at x = 3 and scale 2, a body at x = 7 gets (7 - 3) * 0.5 = 2.
  const float dx = x - f.origin.x, dy = y - f.origin.y, dz = z - f.origin.z;
  const Vector3 local{f.inv[0] * dx + f.inv[1] * dy + f.inv[2] * dz, f.inv[3] * dx + f.inv[4] * dy + f.inv[5] * dz,
                      f.inv[6] * dx + f.inv[7] * dy + f.inv[8] * dz};
  t->SetLocalPoseSilently(local, f.invRotation * q);
}

void PhysicsWorld::AfterPhysicsStep() {
  // Frames from the last step hold old parent poses and must go before any new pose is written.
  callbacks_->frames.clear();
  UpdateSyncOrder();
  for (Rigidbody2D* b : syncOrder_) b->AfterStep();
  tracker_->ResolveSuspended();
  Deliver();
}

namespace {
template <class Fn>
void Call(Behaviour* b, const char* moment, Fn&& fn) {
  // An exception from one handler is logged and the remaining receivers still get their call. Only
  // types derived from std::exception are caught; anything else passes through and ends the
  // delivery.
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("exception in ") + (b->type() ? b->type()->name : "?") + "." + moment + ": " + e.what());
  }
}
}  // namespace

// Each event is told twice, once from the view of each collider. On each side the collider's
// object hears it first, then its body's object if that is a different one.
void PhysicsWorld::Deliver() {
  auto& events = callbacks_->delivering;
  tracker_->TakeEvents(events);
  auto& receivers = callbacks_->receivers;
  for (size_t i = 0; i < events.size(); ++i) {
    const ContactEvent& e = events[i];
    for (int side = 0; side < 2; ++side) {
      const Ref<Collider2D>& selfRef = side == 0 ? e.a : e.b;
      const Ref<Collider2D>& otherRef = side == 0 ? e.b : e.a;
      Collider2D* self = selfRef.Get();
      // A destroyed collider has no object left to notify, but the other side is still told.
      if (!self) continue;
      Rigidbody2D* selfBody = (side == 0 ? e.bodyA : e.bodyB).Get();
      Ref<GameObject> objects[2] = {self->gameObject(), nullptr};
      // When collider and body share an object the second slot stays null, so no component is
      // called twice.
      if (selfBody && selfBody->gameObject() != self->gameObject()) objects[1] = selfBody->gameObject();

      Collision2D& collision = callbacks_->collision;
      collision.contacts.clear();
      if (!e.trigger) {
        collision.collider = otherRef;
        collision.otherCollider = selfRef;
        collision.rigidbody = side == 0 ? e.bodyB : e.bodyA;
        collision.otherRigidbody = side == 0 ? e.bodyA : e.bodyB;
        // Each side gets the normal pointing towards itself and the other's velocity relative to
        // its own. With A at rest and B falling at (0, -5), A is given (0, -5) and B (0, 5).
        const float s = side == 0 ? -1.0f : 1.0f;  // Box2D's normal points from A to B
        collision.relativeVelocity = e.geometry.relativeVelocity * -s;
        collision.enabled = true;
        if (e.enter)
          for (int p = 0; p < e.geometry.pointCount; ++p)
            collision.contacts.push_back(
                {e.geometry.points[p], e.geometry.normal * s, e.geometry.separations[p], collision.relativeVelocity});
      }
      for (const Ref<GameObject>& objRef : objects) {
        GameObject* obj = objRef.Get();
        if (!obj) continue;
        // Receivers are collected before any is called, because a handler may add or remove
        // components and upset a walk over the object's own list.
        receivers.clear();
        for (const auto& comp : obj->components())
          if (callbacks_->IsBehaviour(comp.get())) receivers.emplace_back(static_cast<Behaviour*>(comp.get()));
        for (size_t r = 0; r < receivers.size(); ++r) {
          Behaviour* b = receivers[r].Get();
          // Tested just before each call, as an earlier handler may have destroyed or disabled
          // this one.
          if (!b || !b->isActiveAndEnabled()) continue;
          if (e.trigger) {
            // Looked up again for each receiver; it is null once the other collider is gone, even
            // on enter.
            Collider2D* other = otherRef.Get();
            if (e.enter)
              Call(b, "OnTriggerEnter2D", [&] { b->OnTriggerEnter2D(other); });
            else
              Call(b, "OnTriggerExit2D", [&] { b->OnTriggerExit2D(other); });
          } else if (e.enter) {
            Call(b, "OnCollisionEnter2D", [&] { b->OnCollisionEnter2D(collision); });
          } else {
            Call(b, "OnCollisionExit2D", [&] { b->OnCollisionExit2D(collision); });
          }
        }
      }
    }
  }
  // Drops the references but keeps the capacity for the next step.
  events.clear();
}
