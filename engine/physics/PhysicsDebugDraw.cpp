/*
 * Turns the state of a Box2D world into coloured line segments. Collect walks the bodies with
 * their fixtures, then the joints, then the contacts, and adds lines for the parts whose flags are
 * set. DrawShape takes shape points from body space to world space, and Line converts the end
 * points and appends them to the shared output vector. The world is only read.
 */
#include "engine/physics/PhysicsDebugDraw.h"

#include <cmath>

#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

using b2c::FromB2;

namespace {
void Line(std::vector<DebugLine>& out, const b2Vec2& a, const b2Vec2& b, const Color& c) {
  out.push_back({FromB2(a), FromB2(b), c});
}

void DrawShape(std::vector<DebugLine>& out, const b2Fixture* f, const b2Transform& xf, const Color& c) {
  switch (f->GetType()) {
    case b2Shape::e_circle: {
      auto* s = static_cast<const b2CircleShape*>(f->GetShape());
      b2Vec2 centre = b2Mul(xf, s->m_p);
      const int n = PhysicsDebugDraw::kCircleSegments;
      b2Vec2 prev = centre + s->m_radius * b2Vec2(1.0f, 0.0f);
      // Starts at angle 0 and ends at a full turn, so the last segment closes the circle; 16
      // segments are 22.5 degrees each.
      for (int i = 1; i <= n; ++i) {
        float a = 2.0f * b2_pi * static_cast<float>(i) / static_cast<float>(n);
        b2Vec2 p = centre + s->m_radius * b2Vec2(std::cos(a), std::sin(a));
        Line(out, prev, p, c);
        prev = p;
      }
      // A spoke shows the rotation.
      Line(out, centre, centre + s->m_radius * xf.q.GetXAxis(), c);
      break;
    }
    case b2Shape::e_polygon: {
      auto* s = static_cast<const b2PolygonShape*>(f->GetShape());
      // The remainder joins the last vertex to the first: with 4 vertices, i = 3 pairs 3 with 0.
      for (int32 i = 0; i < s->m_count; ++i)
        Line(out, b2Mul(xf, s->m_vertices[i]), b2Mul(xf, s->m_vertices[(i + 1) % s->m_count]), c);
      break;
    }
    case b2Shape::e_edge: {
      auto* s = static_cast<const b2EdgeShape*>(f->GetShape());
      Line(out, b2Mul(xf, s->m_vertex1), b2Mul(xf, s->m_vertex2), c);
      break;
    }
    case b2Shape::e_chain: {
      auto* s = static_cast<const b2ChainShape*>(f->GetShape());
      // No wrap-around here: 5 vertices give 4 segments. A Box2D loop stores its first vertex
      // again at the end, so it still closes.
      for (int32 i = 0; i + 1 < s->m_count; ++i) Line(out, b2Mul(xf, s->m_vertices[i]), b2Mul(xf, s->m_vertices[i + 1]), c);
      break;
    }
    default:
      break;
  }
}
}  // namespace

const PhysicsDebugDraw::Palette& PhysicsDebugDraw::palette() {
  static const Palette p;
  return p;
}

void PhysicsDebugDraw::Collect(const PhysicsWorld& world, std::vector<DebugLine>& out, int flags) {
  // Clearing keeps the capacity, so a caller that reuses one vector seldom allocates.
  out.clear();
  const Palette& pal = palette();
  const b2World& w = world.world();
  for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
    const b2Transform& xf = b->GetTransform();
    // The order sets the priority: disabled wins over body type, and the sleeping colour is
    // reached by dynamic bodies alone.
    Color bodyColor = !b->IsEnabled()                     ? pal.disabledBody
                      : b->GetType() == b2_staticBody     ? pal.staticBody
                      : b->GetType() == b2_kinematicBody  ? pal.kinematicBody
                      : !b->IsAwake()                     ? pal.sleepingBody
                                                          : pal.dynamicBody;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      const Collider2D* c = b2c::ColliderOf(f);
      // A fixture without a collider is still drawn.
      if (c && c->IsMirrorFixture(f)) continue;  // the back face of a two-sided chain
      if (flags & Shapes) DrawShape(out, f, xf, f->IsSensor() ? pal.trigger : bodyColor);
      if (flags & Bounds)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
          b2AABB box;
          f->GetShape()->ComputeAABB(&box, xf, i);
          b2Vec2 lo = box.lowerBound, hi = box.upperBound;
          Line(out, lo, {hi.x, lo.y}, pal.bounds);
          Line(out, {hi.x, lo.y}, hi, pal.bounds);
          Line(out, hi, {lo.x, hi.y}, pal.bounds);
          Line(out, {lo.x, hi.y}, lo, pal.bounds);
        }
    }
    if ((flags & CentersOfMass) && b->GetType() == b2_dynamicBody) {
      b2Vec2 c = b->GetWorldCenter();
      Line(out, c, c + 0.2f * xf.q.GetXAxis(), pal.centerOfMass);
      Line(out, c, c + 0.2f * xf.q.GetYAxis(), pal.centerOfMass);
    }
  }
  if (flags & Joints)
    for (b2Joint* j = const_cast<b2World&>(w).GetJointList(); j; j = j->GetNext()) {
      b2Vec2 pa = j->GetBodyA()->GetPosition(), pb = j->GetBodyB()->GetPosition();
      b2Vec2 aa = j->GetAnchorA(), ab = j->GetAnchorB();
      Line(out, pa, aa, pal.joint);
      // This middle segment shows how far apart the two anchors are.
      Line(out, aa, ab, pal.joint);
      Line(out, pb, ab, pal.joint);
    }
  if (flags & Contacts)
    for (const b2Contact* c = w.GetContactList(); c; c = c->GetNext()) {
      // Box2D keeps a contact as soon as two bounding boxes meet, so pairs that do not touch must
      // be left out.
      if (!c->IsTouching() || !c->IsEnabled() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
      b2WorldManifold wm;
      c->GetWorldManifold(&wm);
      // Just the first pointCount entries of wm.points are filled in.
      for (int32 i = 0; i < c->GetManifold()->pointCount; ++i) {
        const b2Vec2 p = wm.points[i];
        const float s = 0.05f;
        Line(out, p + b2Vec2(-s, -s), p + b2Vec2(s, s), pal.contactPoint);
        Line(out, p + b2Vec2(-s, s), p + b2Vec2(s, -s), pal.contactPoint);
        Line(out, p, p + 0.25f * wm.normal, pal.contactNormal);
      }
    }
}

// Returns a new vector per call; the overload above can reuse one.
std::vector<DebugLine> PhysicsDebugDraw::Collect(const PhysicsWorld& world, int flags) {
  std::vector<DebugLine> out;
  Collect(world, out, flags);
  return out;
}
