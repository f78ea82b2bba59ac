/*
 * Answers ray, circle, overlap and 3D ray queries against the current PhysicsWorld and reports
 * colliders instead of Box2D fixtures. The public functions near the end are thin wrappers over
 * helpers in the anonymous namespace. A helper builds a Filter from the layer mask and the world's
 * trigger setting, gathers candidates and merges them into one entry per collider. The cast
 * helpers also sort by distance and cut the list to one entry when the caller wants just the
 * first. Nothing is kept between calls, and without a current world queries come back empty and
 * setters do nothing.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

using b2c::ColliderOf;
using b2c::FromB2;
using b2c::ToB2;
using physics_math::Finite;

namespace {

struct Filter {
  int mask;
  bool triggers;
  bool Accept(const Collider2D* c) const {
    // These tests come first because the ones below read through the collider and its object.
    if (!c || !c->InWorld() || c->IsDestroyed()) return false;
    if (!triggers && c->isTrigger()) return false;
    int layer = c->gameObject()->layer();
    // The range test keeps the shift defined for a 32-bit value. Example: a mask of ~4 shifted
    // right by 2 ends in a 0 bit, so layer 2 is refused while layer 3 passes.
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u);
  }
};

Filter MakeFilter(const PhysicsWorld& w, int mask) { return {mask, w.queriesHitTriggers()}; }

RaycastHit2D Hit(Collider2D* c, Vector2 point, Vector2 normal, Vector2 centroid, float distance, float fraction) {
  RaycastHit2D h;
  h.collider = c;
  h.rigidbody = c->attachedRigidbody();
  h.point = point;
  h.normal = normal;
  h.centroid = centroid;
  h.distance = distance;
  h.fraction = fraction;
  return h;
}

// Keeps the nearest hit of each collider.
void AddNearest(std::vector<RaycastHit2D>& hits, const RaycastHit2D& h) {
  // A collider can own several fixtures, and a fixture several child shapes, so the same collider
  // may arrive more than once. On equal distances the entry already stored stays.
  for (auto& e : hits)
    if (e.collider == h.collider) {
      if (h.distance < e.distance) e = h;
      return;
    }
  hits.push_back(h);
}

// Stable, so hits at the same distance keep the order in which they were found.
void SortByDistance(std::vector<RaycastHit2D>& hits) {
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
}

// Unlimited casts stop past the farthest shape in the world.
float CastLength(const PhysicsWorld& w, Vector2 origin, float distance) {
  // Callers reject NaN beforehand; a negative length becomes 0, which they treat as no cast.
  if (std::isfinite(distance)) return std::max(0.0f, distance);
  float far = 0.0f;
  for (const b2Body* b = w.world().GetBodyList(); b; b = b->GetNext())
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, b->GetTransform(), i);
        // Per axis this takes the farther side of the box, so dx and dy lead to its farthest
        // corner. Example: from origin (0, 0), a box from (3, -1) to (6, 8) gives dx 6, dy 8 and
        // far 10, hence a cast length of 11.
        float dx = std::max(std::fabs(box.lowerBound.x - origin.x), std::fabs(box.upperBound.x - origin.x));
        float dy = std::max(std::fabs(box.lowerBound.y - origin.y), std::fabs(box.upperBound.y - origin.y));
        far = std::max(far, std::hypot(dx, dy));
      }
  // The extra unit carries the ray past the farthest corner and keeps the length above zero in an
  // empty world.
  return far + 1.0f;
}

// Every fixture whose box overlaps `box`, once each, in tree order.
struct FixtureQuery : b2QueryCallback {
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* f) override {
    // A chain has one tree entry per edge, so Box2D can report the same fixture repeatedly.
    // Returning true lets the query go on.
    if (std::find(found.begin(), found.end(), f) == found.end()) found.push_back(f);
    return true;
  }
};

std::vector<b2Fixture*> Query(const PhysicsWorld& w, const b2AABB& box) {
  FixtureQuery q;
  w.world().QueryAABB(&q, box);
  // The move is explicit because found is a member of q, and returning a member would otherwise
  // copy it.
  return std::move(q.found);
}

b2AABB Around(Vector2 p, float r) { return {{p.x - r, p.y - r}, {p.x + r, p.y + r}}; }

// Adds the colliders that contain the origin, at distance 0 and with the normal facing back along
// the ray. Box2D's own ray cast does not report a solid shape the ray starts in. The tiny box
// merely finds candidates; TestPoint decides, and it is false for edges and chains.
void StartInside(const PhysicsWorld& w, const Filter& filter, Vector2 origin, Vector2 dir,
                 std::vector<RaycastHit2D>& hits) {
  for (b2Fixture* f : Query(w, Around(origin, 1e-4f))) {
    Collider2D* c = ColliderOf(f);
    if (!filter.Accept(c) || !f->TestPoint(ToB2(origin))) continue;
    AddNearest(hits, Hit(c, origin, -dir, origin, 0.0f, 0.0f));
  }
}

struct RayCollector : b2RayCastCallback {
  Filter filter{};
  bool all = false;
  float length = 0.0f;
  Vector2 origin, dir;
  std::vector<RaycastHit2D>* hits = nullptr;
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = ColliderOf(f);
    if (!filter.Accept(c)) return -1.0f;  // ignore and go on
    RaycastHit2D h = Hit(c, FromB2(point), FromB2(normal), FromB2(point), fraction * length, fraction);
    AddNearest(*hits, h);
    // The return value steers Box2D: 1 leaves the ray at full length so farther fixtures are still
    // reported, while the fraction clips it here so that later reports can only be nearer.
    // Fixtures arrive in no order of distance, so several colliders may still be collected and
    // need sorting.
    return all ? 1.0f : fraction;
  }
};

std::vector<RaycastHit2D> Ray2D(Vector2 origin, Vector2 direction, float distance, int mask, bool all) {
  std::vector<RaycastHit2D> hits;
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w || !Finite(origin) || !Finite(direction) || std::isnan(distance)) return hits;
  Filter filter = MakeFilter(*w, mask);
  Vector2 dir = direction.normalized();
  if (w->queriesStartInColliders()) StartInside(*w, filter, origin, dir, hits);
  // Nothing can be nearer than distance 0, so the cast is skipped. The list may hold several such
  // hits; First takes the front one.
  if (!all && !hits.empty()) return hits;
  float length = CastLength(*w, origin, distance);
  // Box2D asserts that a ray has some length, so a zero ray must not reach RayCast.
  if (dir.sqrMagnitude() == 0.0f || length <= 0.0f) return hits;
  std::vector<RaycastHit2D> rays;
  RayCollector rc;
  rc.filter = filter;
  rc.all = all;
  rc.length = length;
  rc.origin = origin;
  rc.dir = dir;
  rc.hits = &rays;
  w->world().RayCast(&rc, ToB2(origin), ToB2(origin + dir * length));
  for (auto& h : rays) {
    // The fraction refers to the requested distance: a hit at 4 of 10 gives 0.4. For an unlimited
    // cast it stays relative to the length from CastLength.
    if (std::isfinite(distance) && distance > 0.0f) h.fraction = h.distance / distance;
    // A collider already entered by StartInside keeps its hit at distance 0.
    AddNearest(hits, h);
  }
  SortByDistance(hits);
  if (!all && hits.size() > 1) hits.resize(1);
  return hits;
}

std::vector<RaycastHit2D> Circle2D(Vector2 origin, float radius, Vector2 direction, float distance, int mask,
                                   bool all) {
  // Written as a negated comparison so that a NaN radius also ends up here, along with zero and
  // negative ones.
  if (!(radius > 0.0f)) return Ray2D(origin, direction, distance, mask, all);
  std::vector<RaycastHit2D> hits;
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w || !Finite(origin) || !Finite(direction) || !Finite(radius) || std::isnan(distance)) return hits;
  Filter filter = MakeFilter(*w, mask);
  Vector2 dir = direction.normalized();
  float length = 0.0f;
  // A zero direction leaves the length at 0, which reduces the sweep to an overlap test at the
  // origin. CastLength knows nothing of the circle's size, hence the added radius.
  if (dir.sqrMagnitude() > 0.0f) length = std::isfinite(distance) ? std::max(0.0f, distance) : CastLength(*w, origin, distance) + radius;
  Vector2 end = origin + dir * length;
  b2AABB box = Around(origin, radius);
  // Covers the circle at both ends of the sweep. Example: radius 1 moved 5 to the right from (0,
  // 0) searches from (-1, -1) to (6, 1).
  box.Combine(Around(end, radius));

  b2CircleShape circle;
  circle.m_radius = radius;
  const b2Transform xfB(ToB2(origin), b2Rot(0.0f));
  for (b2Fixture* f : Query(*w, box)) {
    Collider2D* c = ColliderOf(f);
    if (!filter.Accept(c)) continue;
    const b2Shape* shape = f->GetShape();
    const b2Transform& xfA = f->GetBody()->GetTransform();
    for (int32 child = 0; child < shape->GetChildCount(); ++child) {
      if (b2TestOverlap(shape, child, &circle, 0, xfA, xfB)) {
        // When starting inside is switched off, just this child shape is skipped; another child of
        // the same collider can still be hit farther on.
        if (w->queriesStartInColliders()) AddNearest(hits, Hit(c, origin, -dir, origin, 0.0f, 0.0f));
        continue;
      }
      if (length <= 0.0f) continue;
      b2ShapeCastInput in;
      in.proxyA.Set(shape, child);
      in.proxyB.Set(&circle, 0);
      in.transformA = xfA;
      in.transformB = xfB;
      // The fixture is held still and the circle alone moves, so lambda is the part of the length
      // covered at contact. Example: length 8 and lambda 0.25 give d = 2, with the centroid 2
      // units along dir.
      in.translationB = ToB2(dir * length);
      b2ShapeCastOutput out;
      if (!b2ShapeCast(&out, &in)) continue;
      float d = out.lambda * length;
      float fraction = std::isfinite(distance) && distance > 0.0f ? d / distance : out.lambda;
      AddNearest(hits, Hit(c, FromB2(out.point), FromB2(out.normal), origin + dir * d, d, fraction));
    }
  }
  SortByDistance(hits);
  if (!all && hits.size() > 1) hits.resize(1);
  return hits;
}

// Runs the exact test on the fixtures whose boxes meet the search box. A collider already listed
// is skipped before the test, which saves work on compound shapes. With firstOnly the result is
// the first match in tree order, not the nearest.
template <class Test>
std::vector<Collider2D*> Overlap(const b2AABB& box, int mask, bool firstOnly, Test&& test) {
  std::vector<Collider2D*> out;
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w) return out;
  Filter filter = MakeFilter(*w, mask);
  for (b2Fixture* f : Query(*w, box)) {
    Collider2D* c = ColliderOf(f);
    if (!filter.Accept(c) || std::find(out.begin(), out.end(), c) != out.end()) continue;
    if (!test(f)) continue;
    out.push_back(c);
    if (firstOnly) break;
  }
  return out;
}

// b2TestOverlap compares one child at a time, so a chain is checked edge by edge until one
// overlaps.
bool ShapeOverlaps(const b2Fixture* f, const b2Shape& other, const b2Transform& xf) {
  for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child)
    if (b2TestOverlap(f->GetShape(), child, &other, 0, f->GetBody()->GetTransform(), xf)) return true;
  return false;
}

// Edges and chains are not found here, since their TestPoint is false.
std::vector<Collider2D*> PointQuery(Vector2 p, int mask, bool first) {
  if (!Finite(p)) return {};
  return Overlap(Around(p, 1e-4f), mask, first, [&](b2Fixture* f) { return f->TestPoint(ToB2(p)); });
}

std::vector<Collider2D*> CircleQuery(Vector2 p, float r, int mask, bool first) {
  if (!Finite(p) || !Finite(r)) return {};
  if (r <= 0.0f) return PointQuery(p, mask, first);
  b2CircleShape circle;
  circle.m_radius = r;
  const b2Transform xf(ToB2(p), b2Rot(0.0f));
  return Overlap(Around(p, r), mask, first, [&](b2Fixture* f) { return ShapeOverlaps(f, circle, xf); });
}

std::vector<Collider2D*> BoxQuery(Vector2 p, Vector2 size, float angle, int mask, bool first) {
  if (!Finite(p) || !Finite(size) || !Finite(angle)) return {};
  // Negative sizes count by their magnitude, and the floor keeps a flat box from losing its
  // thickness: size (4, 0) gives half extents 2 and 0.0001.
  const float hx = std::max(std::fabs(size.x) * 0.5f, 1e-4f), hy = std::max(std::fabs(size.y) * 0.5f, 1e-4f);
  b2PolygonShape box;
  box.SetAsBox(hx, hy);
  const b2Transform xf(ToB2(p), b2Rot(angle * Mathf::Deg2Rad));
  b2AABB aabb;
  // The tree search needs an upright box, so it uses the bounds of the turned one; ShapeOverlaps
  // then tests the real shape.
  box.ComputeAABB(&aabb, xf, 0);
  return Overlap(aabb, mask, first, [&](b2Fixture* f) { return ShapeOverlaps(f, box, xf); });
}

std::vector<RaycastHit2D> RayIntersection(const Ray& ray, float distance, int mask, bool all) {
  std::vector<RaycastHit2D> hits;
  PhysicsWorld* w = PhysicsWorld::Current();
  if (!w || std::isnan(distance)) return hits;
  const Vector3 o = ray.origin, d = ray.direction;
  if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(o.z) || d.sqrMagnitude() == 0.0f) return hits;
  Filter filter = MakeFilter(*w, mask);
  const float maxT = std::max(0.0f, distance);
  // Such a ray hardly changes z, and the division by d.z in the other branch would be useless.
  if (std::fabs(d.z) < 1e-6f) {
    // Along the planes: a 2D cast among the colliders lying in the ray's plane.
    Vector2 flat{d.x, d.y};
    float scale = flat.magnitude();
    // Distances here count in multiples of the ray's direction, whereas Ray2D works in world
    // units. Example: with flat (3, 4) scale is 5, so a limit of 2 casts 10 units and a hit 5
    // units out is stored as 1. It asks for all hits because the nearest one may lie in another
    // plane and be dropped below.
    auto flatHits = Ray2D(o, flat, std::isfinite(maxT) ? maxT * scale : Physics2D::Infinity, mask, true);
    for (auto& h : flatHits)
      if (Collider2D* c = h.collider.Get(); c && std::fabs(c->transform()->position().z - o.z) < 1e-4f) {
        h.distance = scale > 0.0f ? h.distance / scale : 0.0f;
        hits.push_back(h);
      }
  } else {
    for (Collider2D* c : w->colliders()) {
      if (!filter.Accept(c)) continue;
      // Solves o.z + d.z * t = the collider's z. From z = -10 with d.z = 1, a collider at z = 0
      // gives t = 10.
      const float t = (c->transform()->position().z - o.z) / d.z;
      // Drops planes behind the start or past the limit; the negated form also drops a NaN t.
      if (!(t >= 0.0f) || t > maxT) continue;
      const Vector2 p{o.x + d.x * t, o.y + d.y * t};
      if (!c->OverlapPoint(p)) continue;
      hits.push_back(Hit(c, p, Vector2(-d.x, -d.y).normalized(), p, t, std::isfinite(maxT) && maxT > 0 ? t / maxT : 0.0f));
    }
  }
  SortByDistance(hits);
  if (!all && hits.size() > 1) hits.resize(1);
  return hits;
}

// An empty list becomes a default RaycastHit2D, so the single-hit functions have a value to
// return.
RaycastHit2D First(std::vector<RaycastHit2D>&& hits) { return hits.empty() ? RaycastHit2D{} : hits.front(); }

}  // namespace

Vector2 Physics2D::gravity() {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->gravity() : Vector2{0.0f, -9.81f};
}
void Physics2D::SetGravity(Vector2 g) {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}
bool Physics2D::queriesHitTriggers() {
  PhysicsWorld* w = PhysicsWorld::Current();
  // True without a world; queriesStartInColliders answers likewise.
  return !w || w->queriesHitTriggers();
}
void Physics2D::SetQueriesHitTriggers(bool value) {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetQueriesHitTriggers(value);
}
bool Physics2D::queriesStartInColliders() {
  PhysicsWorld* w = PhysicsWorld::Current();
  return !w || w->queriesStartInColliders();
}
void Physics2D::SetQueriesStartInColliders(bool value) {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetQueriesStartInColliders(value);
}
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->IgnoreLayerCollision(a, b, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld* w = PhysicsWorld::Current();
  // False without a world, meaning no pair of layers is ignored.
  return w && w->GetIgnoreLayerCollision(a, b);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  return First(Ray2D(origin, direction, distance, layerMask, false));
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  return Ray2D(origin, direction, distance, layerMask, true);
}
RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int layerMask) {
  return First(Circle2D(origin, radius, direction, distance, layerMask, false));
}
std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                                                   int layerMask) {
  return Circle2D(origin, radius, direction, distance, layerMask, true);
}
Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  // Passing true stops the search at the first match, so which of several overlapping colliders is
  // returned depends on tree order.
  auto r = PointQuery(point, layerMask, true);
  return r.empty() ? nullptr : r.front();
}
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  return PointQuery(point, layerMask, false);
}
Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
  auto r = CircleQuery(point, radius, layerMask, true);
  return r.empty() ? nullptr : r.front();
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
  return CircleQuery(point, radius, layerMask, false);
}
Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask) {
  auto r = BoxQuery(point, size, angle, layerMask, true);
  return r.empty() ? nullptr : r.front();
}
std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle, int layerMask) {
  return BoxQuery(point, size, angle, layerMask, false);
}
RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
  return First(RayIntersection(ray, distance, layerMask, false));
}
std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance, int layerMask) {
  return RayIntersection(ray, distance, layerMask, true);
}
