/*
 * Keeps a collider's shapes in the physics world as Box2D fixtures. Enabling and moving lead to
 * Refresh, which detaches an ineligible collider, rebuilds in place when its pose relative to the
 * body changed, or moves it to another body through Detach and AttachTo. CreateFixtures turns the
 * geometry from BuildShapes into fixtures on body_, or on the world's ground body when body_ is
 * null. DestroyFixtures finds the owner the same way, so Detach destroys the fixtures before it
 * clears body_ and world_.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonDecomposition.h"
#include "engine/physics/Rigidbody2D.h"

using b2c::FromB2;
using b2c::ToB2;
using physics_math::Affine2;
using physics_math::Finite;

// Fixtures carry a raw pointer to this collider in their user data, so they must not outlive it.
Collider2D::~Collider2D() { Detach(); }

void Collider2D::OnEnable() { Refresh(); }
void Collider2D::OnDisable() { Detach(); }
void Collider2D::OnDestroy() { Detach(); }

// An unattached collider needs nothing here, because AttachTo bakes the pose afresh.
void Collider2D::OnTransformChanged() {
  if (attached_) Refresh();
}

void Collider2D::OnValidate() {
  if (attached_) Rebuild(true);
}

bool Collider2D::Eligible() const {
  if (!enabled() || IsDestroyed()) return false;
  GameObject* go = gameObject();
  return go && go->activeInHierarchy() && go->scene() && go->scene()->live() && PhysicsWorld::Current();
}

// Walks upward from the collider's own object. If the first eligible body fails to provide a Box2D
// body the search stops there, and the null result puts the collider on the ground body.
Rigidbody2D* Collider2D::FindNearestBody() {
  for (GameObject* g = gameObject(); g; g = g->parentObject())
    for (size_t i = 0; i < g->components().size(); ++i) {
      auto* rb = dynamic_cast<Rigidbody2D*>(g->components()[i].get());
      if (!rb || !rb->Eligible()) continue;  // a disabled body passes its colliders up
      return rb->EnsureBody() ? rb : nullptr;
    }
  return nullptr;
}

void Collider2D::Refresh() {
  if (!Eligible()) {
    Detach();
    return;
  }
  Rigidbody2D* target = FindNearestBody();  // may attach this collider on the way
  // attached_ and body_ are read after the search, since the search itself may have changed them.
  if (attached_ && target == body_) {
    Affine2 bake = ComputeBake();
    // The tolerance absorbs rounding: a collider carried along by its moving body keeps nearly the
    // same relative pose and must not be rebuilt each time.
    if (!bake.Near(bake_, 1e-5f)) {
      bake_ = bake;
      Rebuild(true);
    }
    return;
  }
  PhysicsWorld* w = PhysicsWorld::Current();
  std::optional<ContactTracker::SuspendScope> quiet;
  // Changing bodies destroys fixtures and so ends their contacts; the scope holds those ends back,
  // so a pair that touches again in the next step reports nothing. A first attachment has no
  // contacts to hold back.
  if (attached_) quiet.emplace(w->tracker());
  Detach();
  AttachTo(target);
}

// Expects a detached collider. body_ is set before ComputeBake and CreateFixtures because both
// read it; null means the ground body.
void Collider2D::AttachTo(Rigidbody2D* body) {
  world_ = PhysicsWorld::Current();
  body_ = body;
  attached_ = true;
  layer_ = gameObject()->layer();
  bake_ = ComputeBake();
  CreateFixtures();
  world_->AddCollider(this);
  if (body_) {
    body_->colliders_.push_back(this);
    body_->FixturesChanged();
  }
  // Attachment can come before isActiveAndEnabled holds. Such a collider is also listed as early,
  // and Detach takes it off that list.
  if (!isActiveAndEnabled()) world_->AddEarly(this);
}

// Can be called repeatedly: disabling, destroying and the destructor all come here, and later
// calls find attached_ false.
void Collider2D::Detach() {
  if (!attached_) {
    if (world_) world_->RemoveEarly(this);
    return;
  }
  DestroyFixtures();
  if (body_) {
    auto& list = body_->colliders_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    body_->FixturesChanged();
  }
  world_->RemoveCollider(this);
  world_->RemoveEarly(this);
  attached_ = false;
  body_ = nullptr;
  world_ = nullptr;
}

// Drops the fixture pointers without destroying the fixtures or unregistering, so it fits a world
// that disposes of them itself.
void Collider2D::ForgetWorld() {
  fixtures_.clear();
  mirrors_.clear();
  attached_ = false;
  body_ = nullptr;
  world_ = nullptr;
}

// Destroying fixtures ends their contacts at once, while new ones begin in a later step. A quiet
// rebuild hides that gap from the tracker; a loud one lets the exits and enters through.
void Collider2D::Rebuild(bool quiet) {
  if (!attached_) return;
  std::optional<ContactTracker::SuspendScope> scope;
  if (quiet) scope.emplace(world_->tracker());
  DestroyFixtures();
  CreateFixtures();
  if (body_) body_->FixturesChanged();
}

void Collider2D::ShapeChanged() {
  if (attached_) Rebuild(true);
}

Affine2 Collider2D::ComputeBake() const {
  if (body_ && body_->gameObject() == gameObject()) {
    // On the body's own object only the scale is left; taking it directly
    // keeps the shape exactly where the body is.
    Vector3 s = transform()->lossyScale();
    return {s.x, 0.0f, 0.0f, s.y, 0.0f, 0.0f};
  }
  Matrix4x4 m = transform()->localToWorldMatrix();
  Affine2 w{m.at(0, 0), m.at(1, 0), m.at(0, 1), m.at(1, 1), m.at(0, 3), m.at(1, 3)};
  // Without a body the world matrix is the bake, so shapes on the ground body are given in world
  // coordinates.
  if (!body_) return w;
  Transform* bt = body_->transform();
  Vector3 bp = bt->position();
  float angle = physics_math::ZAngle(bt->rotation());
  float cs = std::cos(angle), sn = std::sin(angle);
  float dx = w.tx - bp.x, dy = w.ty - bp.y;
  // Turns the world matrix back by the body's angle. For a body at (2, 0) turned 90 degrees and a
  // collider origin at (2, 3), dx is 0 and dy is 3, so the local origin is (3, 0). The body's
  // scale stays in the result, as a Box2D body has only position and angle.
  return {cs * w.a + sn * w.b, -sn * w.a + cs * w.b, cs * w.c + sn * w.d, -sn * w.c + cs * w.d,
          cs * dx + sn * dy,   -sn * dx + cs * dy};
}

namespace {
constexpr float kMinArea = 1e-6f;
}

void Collider2D::CreateFixtures() {
  b2Body* target = body_ ? body_->body_ : world_->groundBody();
  // The collider then stays attached with no fixtures until a later rebuild.
  if (!target) return;
  ColliderShapes shapes;
  BuildShapes(bake_, shapes);

  b2FixtureDef def;
  def.friction = Finite(material_.friction) ? std::max(0.0f, material_.friction) : 0.0f;
  def.restitution = Finite(material_.bounciness) ? std::max(0.0f, material_.bounciness) : 0.0f;
  def.density = body_ && Finite(density_) ? std::max(0.0f, density_) : 0.0f;
  def.isSensor = isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);

  auto warn = [this](const std::string& what) {
    // One warning per collider: warned_ is not reset on rebuild, so a moving bad shape does not
    // flood the log.
    if (warned_) return;
    warned_ = true;
    Log::Warning(gameObject()->path() + ": " + (type() ? type()->name : std::string("Collider2D")) + " " + what);
  };

  for (const auto& c : shapes.circles) {
    if (!Finite(c.center) || !Finite(c.radius) || c.radius <= 0.0f) {
      warn("has no area (radius " + std::to_string(c.radius) + "); it does not collide");
      continue;
    }
    b2CircleShape s;
    s.m_p = ToB2(c.center);
    s.m_radius = c.radius;
    def.shape = &s;
    fixtures_.push_back(target->CreateFixture(&def));
  }

  // Box2D's polygon Set merges vertices closer than half the linear slop, so the same distance is
  // used to clean the hull before it is checked.
  const float weld = 0.5f * b2_linearSlop;
  std::vector<polygon2d::Outline> pieces;
  for (const auto& outline : shapes.outlines) {
    auto result = polygon2d::DecomposeConvex(outline, b2_maxPolygonVertices, weld, pieces);
    if (result == polygon2d::Result::SelfIntersecting) warn("outline crosses itself; it collides as its convex hull");
    if (result == polygon2d::Result::Degenerate) warn("has no area; it does not collide");
    for (const auto& piece : pieces) {
      polygon2d::Outline hull = polygon2d::ConvexHull(piece, weld);
      // Box2D accepts 3 to b2_maxPolygonVertices vertices, and the array v below has room for no
      // more than that.
      if (hull.size() < 3 || hull.size() > static_cast<size_t>(b2_maxPolygonVertices) ||
          polygon2d::SignedArea(hull) <= kMinArea) {
        warn("has a piece too small to collide");
        continue;
      }
      b2Vec2 v[b2_maxPolygonVertices];
      for (size_t i = 0; i < hull.size(); ++i) v[i] = ToB2(hull[i]);
      b2PolygonShape s;
      s.Set(v, static_cast<int32>(hull.size()));
      def.shape = &s;
      fixtures_.push_back(target->CreateFixture(&def));
    }
  }

  for (const auto& chain : shapes.chains) {
    std::vector<b2Vec2> pts;
    // Box2D requires chain neighbours to be further apart than the linear slop; the extra one
    // percent covers rounding. With a slop of 0.005, points at x = 0, 0.003 and 0.006 keep the
    // first and third, because each gap is measured from the last point kept.
    const float minGap = b2_linearSlop * 1.01f;
    for (Vector2 p : chain.points) {
      if (!Finite(p)) continue;
      if (!pts.empty() && b2DistanceSquared(pts.back(), ToB2(p)) <= minGap * minGap) continue;
      pts.push_back(ToB2(p));
    }
    if (pts.size() < 2) {
      warn("needs two points at least " + std::to_string(minGap) + " apart; it does not collide");
      continue;
    }
    // Box2D chains are one-sided; the same chain reversed gives the back face.
    for (int side = 0; side < 2; ++side) {
      if (side == 1) std::reverse(pts.begin(), pts.end());
      const size_t n = pts.size();
      // The ghost vertices continue the end segments in a straight line: points (0, 0) and (1, 0)
      // give prev (-1, 0) and next (2, 0). They are computed per side because the reversal swaps
      // the ends.
      b2Vec2 prev = pts[0] + (pts[0] - pts[1]);
      b2Vec2 next = pts[n - 1] + (pts[n - 1] - pts[n - 2]);
      b2ChainShape s;
      s.CreateChain(pts.data(), static_cast<int32>(n), prev, next);
      def.shape = &s;
      b2Fixture* f = target->CreateFixture(&def);
      fixtures_.push_back(f);
      if (side == 1) mirrors_.push_back(f);
    }
  }
}

void Collider2D::DestroyFixtures() {
  if (fixtures_.empty()) return;
  b2Body* target = body_ ? body_->body_ : (world_ ? world_->groundBody() : nullptr);
  // Without a Box2D body there is nothing to destroy the fixtures through, so the pointers are
  // just dropped.
  if (target)
    for (b2Fixture* f : fixtures_) target->DestroyFixture(f);
  fixtures_.clear();
  mirrors_.clear();
}

void Collider2D::UpdateLayer() {
  layer_ = gameObject()->layer();
  // Refilter makes Box2D ask the contact filter again about existing contacts; the new layer is
  // stored first.
  for (b2Fixture* f : fixtures_) f->Refilter();
}

bool Collider2D::IsMirrorFixture(const b2Fixture* f) const {
  return std::find(mirrors_.begin(), mirrors_.end(), f) != mirrors_.end();
}

// ------------------------------------------------------------ properties

void Collider2D::SetOffset(Vector2 o) {
  if (!Finite(o)) return;
  offset_ = o;
  ShapeChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
  // Without this check, setting the same value would rebuild loudly and report false exits and
  // enters.
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  // A real change of kind: exits of the old kind, enters of the new.
  if (attached_) Rebuild(false);
}

// Updates the fixtures in place, which keeps their contacts. Box2D does not recompute mass on
// SetDensity, hence ResetMassData. On the ground body the value is just stored.
void Collider2D::SetDensity(float d) {
  if (!Finite(d)) return;
  density_ = std::max(0.0f, d);
  if (!attached_ || !body_) return;
  for (b2Fixture* f : fixtures_) f->SetDensity(density_);
  body_->body_->ResetMassData();
  body_->FixturesChanged();
}

void Collider2D::SetSharedMaterial(PhysicsMaterial2D m) {
  material_ = m;
  if (!attached_) return;
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(Finite(m.friction) ? std::max(0.0f, m.friction) : 0.0f);
    f->SetRestitution(Finite(m.bounciness) ? std::max(0.0f, m.bounciness) : 0.0f);
  }
  // Live contacts mixed the old values when they began.
  b2Body* b = body_ ? body_->body_ : world_->groundBody();
  // The list covers the whole body, which other colliders may share, so each contact is checked
  // for this one on either side.
  for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next)
    if (b2c::ColliderOf(ce->contact->GetFixtureA()) == this || b2c::ColliderOf(ce->contact->GetFixtureB()) == this) {
      ce->contact->ResetFriction();
      ce->contact->ResetRestitution();
    }
}

// While detached the answer comes from the hierarchy, without the Eligible test that
// FindNearestBody applies.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (attached_) return body_;
  return GetComponentInParent<Rigidbody2D>();
}

Rect Collider2D::bounds() const {
  if (!attached_ || fixtures_.empty()) return {};
  b2AABB box{{0.0f, 0.0f}, {0.0f, 0.0f}};
  bool first = true;
  for (b2Fixture* f : fixtures_) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    // A chain has one child per edge, so the box must grow over all children.
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB a;
      f->GetShape()->ComputeAABB(&a, xf, i);
      if (first)
        box = a;
      else
        box.Combine(a);
      first = false;
    }
  }
  // Converts corners to position and size: (1, 2) to (4, 6) becomes {1, 2, 3, 4}.
  return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y};
}

bool Collider2D::OverlapPoint(Vector2 p) const {
  if (!attached_ || !Finite(p)) return false;
  for (b2Fixture* f : fixtures_)
    if (f->GetBody()->IsEnabled() && f->TestPoint(ToB2(p))) return true;
  return false;
}

bool Collider2D::IsTouching(const Collider2D* other) const {
  return attached_ && other && world_ && world_->tracker().Touching(this, other);
}
