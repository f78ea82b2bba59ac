/*
 * Checks how colliders find their body, follow their transforms and turn outlines into shapes. The
 * tests build objects with the fixture's helpers, change a transform or property, and look at the
 * result through Physics2D::OverlapPoint, the attached body, the mass or the log. Many of these
 * reads come straight after the change with no step between, so a change has to reach the world by
 * the next query. Shapes with no usable size share one parameterized test.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/physics/PhysicsFixture.h"

namespace {

TEST_F(PhysicsTest, ColliderJoinsTheNearestBodyAboveIt) {
  Rigidbody2D* outer = DynamicBox("Outer", {0, 0});
  GameObject* mid = Make("Mid", {2, 0}, outer->transform());
  // Make takes world positions even with a parent: the leaf is found at x = 3 below, not at 2 + 3
  // = 5.
  GameObject* leaf = Make("Leaf", {3, 0}, mid->transform());
  auto* leafCollider = leaf->AddComponent<CircleCollider2D>();
  EXPECT_EQ(leafCollider->attachedRigidbody(), outer);

  auto* inner = mid->AddComponent<Rigidbody2D>();
  EXPECT_EQ(leafCollider->attachedRigidbody(), inner);  // a nearer body took it
  // Only the outer object's own box is left in its list.
  EXPECT_EQ(outer->attachedColliders().size(), 1u);

  inner->SetEnabled(false);
  EXPECT_EQ(leafCollider->attachedRigidbody(), outer);  // back to the next one up
  // Destroys the component, not its object, so the leaf below lives on. With the inner body
  // disabled too, no body is left above it.
  Object::DestroyImmediate(outer);
  EXPECT_TRUE(leafCollider->InWorld());
  EXPECT_EQ(leafCollider->attachedRigidbody(), nullptr);  // the static body
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), leafCollider);
  Seconds(0.5f);
  EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), leafCollider);  // static: it stays
}

TEST_F(PhysicsTest, StaticCollidersFollowTheirTransform) {
  GameObject* wall = Make("Wall", {0, 0});
  auto* box = wall->AddComponent<BoxCollider2D>();
  wall->transform()->SetPosition({6, 0, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({6, 0}), box);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  // The box is 1 wide, so scaled by 4 it spans x from 4 to 8 and holds 7.9. After the quarter turn
  // it spans y from -2 to 2 and holds 1.9.
  wall->transform()->SetLocalScale({4, 1, 1});
  EXPECT_EQ(Physics2D::OverlapPoint({7.9f, 0}), box);
  wall->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
  EXPECT_EQ(Physics2D::OverlapPoint({7.9f, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({6, 1.9f}), box);
  Rect b = box->bounds();
  EXPECT_NEAR(b.height, 4.0f, 0.03f);  // Box2D adds a thin skin
  EXPECT_NEAR(b.width, 1.0f, 0.03f);
}

TEST_F(PhysicsTest, ChildCollidersMoveWithinTheirBody) {
  Rigidbody2D* body = DynamicBox("Body", {0, 0});
  // Without gravity the body stays at the origin during the step, so the arm's offset alone gives
  // the points to probe.
  body->SetGravityScale(0);
  GameObject* arm = Make("Arm", {2, 0}, body->transform());
  auto* circle = arm->AddComponent<CircleCollider2D>();
  circle->SetRadius(0.25f);
  EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), circle);
  arm->transform()->SetLocalPosition({0, 3, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 3}), circle);
  // Scaling the object scales the circle by its larger axis.
  arm->transform()->SetLocalScale({1, 3, 1});
  // The radius is 0.25 * 3 = 0.75, so a point 0.7 to the side is inside although x itself is not
  // scaled.
  EXPECT_EQ(Physics2D::OverlapPoint({0.7f, 3}), circle);
  // And the body carries it when it turns.
  body->SetRotation(90);
  Step(1);
  // A quarter turn counterclockwise takes (0, 3) to (-3, 0).
  EXPECT_EQ(Physics2D::OverlapPoint({-3, 0}), circle);
}

TEST_F(PhysicsTest, DensityChangesTheMass) {
  Rigidbody2D* body = DynamicCircle("Body", {0, 0}, 1.0f);
  const float m1 = body->mass();
  // Area times density: pi * 1 * 1 for radius 1. Tripling the density must show in the mass at
  // once, with no step.
  EXPECT_NEAR(m1, 3.1415927f, 1e-4f);
  body->GetComponent<CircleCollider2D>()->SetDensity(3);
  EXPECT_NEAR(body->mass(), 3 * m1, 1e-4f);
}

TEST_F(PhysicsTest, ConcavePolygonKeepsItsNotch) {
  // An L: the notch at the top right is empty.
  GameObject* go = Make("L", {0, 0});
  auto* poly = go->AddComponent<PolygonCollider2D>();
  poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  // One convex shape cannot have a notch, so the outline takes at least two. The exact number is
  // left open.
  EXPECT_GE(poly->shapeCount(), 2);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 1.5f}), poly);
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.5f}), poly);
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}), nullptr);
  // A ball dropped into the notch's place rests on the short arm's top.
  Rigidbody2D* ball = DynamicCircle("Ball", {1.5f, 4}, 0.25f);
  Seconds(2.0f);
  // The arm's top at 1 plus the ball's radius of 0.25.
  EXPECT_NEAR(ball->position().y, 1.25f, 0.03f);
}

// A collider that ends up with no shape. make adds it to an object that already has a body, and
// warning is the log text after the object's name. name becomes part of the test's name, where
// gtest allows only letters, digits and underscores.
struct BadShape {
  const char* name;
  std::function<Collider2D*(GameObject*)> make;
  const char* warning;
};

class BadShapes : public PhysicsTest, public ::testing::WithParamInterface<BadShape> {};

TEST_P(BadShapes, WarnAndCollideWithNothing) {
  Log::Clear();
  GameObject* go = Make("Bad", {0, 0});
  go->AddComponent<Rigidbody2D>();
  Collider2D* c = GetParam().make(go);
  // A collider without shapes still counts as in the world; only its shape count tells that it
  // cannot be hit.
  EXPECT_TRUE(c->InWorld());
  EXPECT_EQ(c->shapeCount(), 0);
  EXPECT_TRUE(Log::Contains(std::string("Bad: ") + GetParam().warning)) << GetParam().warning;
  Seconds(0.2f);  // and the world steps on
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadShapes,
    ::testing::Values(
        BadShape{"FlatBox",
                 [](GameObject* g) -> Collider2D* {
                   auto* b = g->AddComponent<BoxCollider2D>();
                   b->SetSize({0, 1});
                   return b;
                 },
                 "BoxCollider2D has no area; it does not collide"},
        BadShape{"ZeroCircle",
                 [](GameObject* g) -> Collider2D* {
                   auto* c = g->AddComponent<CircleCollider2D>();
                   c->SetRadius(0);
                   return c;
                 },
                 "CircleCollider2D has no area (radius 0.000000); it does not collide"},
        BadShape{"CollinearPolygon",
                 [](GameObject* g) -> Collider2D* {
                   auto* p = g->AddComponent<PolygonCollider2D>();
                   p->SetPoints({{0, 0}, {1, 1}, {2, 2}});
                   return p;
                 },
                 "PolygonCollider2D has no area; it does not collide"},
        BadShape{"OnePointEdge",
                 [](GameObject* g) -> Collider2D* {
                   auto* e = g->AddComponent<EdgeCollider2D>();
                   // The points are 0.001 apart, less than the 0.00505 that the warning names, so
                   // no segment is left.
                   e->SetPoints({{1, 1}, {1, 1.001f}});
                   return e;
                 },
                 "EdgeCollider2D needs two points at least 0.005050 apart; it does not collide"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SelfIntersectingOutlineUsesItsHull) {
  Log::Clear();
  GameObject* go = Make("Bow", {0, 0});
  auto* p = go->AddComponent<PolygonCollider2D>();
  p->SetPoints({{0, 0}, {2, 2}, {2, 0}, {0, 2}});  // a bow tie
  EXPECT_TRUE(Log::Contains("Bow: PolygonCollider2D outline crosses itself; it collides as its convex hull"));
  // The bow's halves lie left and right of the crossing at (1, 1), so this point above it is
  // outside the bow and only the hull covers it.
  EXPECT_EQ(Physics2D::OverlapPoint({1, 1.8f}), p);
}

TEST_F(PhysicsTest, InactiveObjectsLeaveTheWorld) {
  Rigidbody2D* body = DynamicBox("Body", {0, 0});
  auto* box = body->GetComponent<BoxCollider2D>();
  // Takes both the body and its collider out of the world. Activating the object again brings the
  // same components back and joins them again.
  body->gameObject()->SetActive(false);
  EXPECT_FALSE(body->InWorld());
  EXPECT_FALSE(box->InWorld());
  EXPECT_TRUE(world->colliders().empty());
  body->gameObject()->SetActive(true);
  EXPECT_TRUE(box->InWorld());
  EXPECT_EQ(box->attachedRigidbody(), body);
}

}  // namespace
