/*
 * Builds a small scene of an edge, a box, a ball, a hinge and a trigger, then checks the debug
 * lines collected from the world by counting them per palette colour. Shapes are collected first,
 * joints and contacts in a second pass. The colour of a shape depends on the state of its body, so
 * the ball is put to sleep after stepping and before collecting.
 */
#include "engine/physics/PhysicsDebugDraw.h"

#include <gtest/gtest.h>

#include "tests/physics/PhysicsFixture.h"

namespace {

// Colours are compared exactly, so two palette entries with the same colour would be counted
// together.
int CountColor(const std::vector<DebugLine>& lines, const Color& c) {
  int n = 0;
  for (const auto& l : lines)
    if (l.color == c) ++n;
  return n;
}

TEST_F(PhysicsTest, DebugDrawShowsShapesJointsAndContacts) {
  const auto& pal = PhysicsDebugDraw::palette();
  GameObject* ground = Make("Ground", {0, 0});
  ground->AddComponent<EdgeCollider2D>()->SetPoints({{-5, 0}, {0, 0}, {5, 0}});
  Rigidbody2D* box = DynamicBox("Box", {0, 0.5f});
  Rigidbody2D* ball = DynamicCircle("Ball", {3, 0.5f}, 0.5f);
  auto* hinge = ball->gameObject()->AddComponent<HingeJoint2D>();
  hinge->SetConnectedBody(box);
  GameObject* zone = Make("Zone", {-3, 2});
  auto* trig = zone->AddComponent<BoxCollider2D>();
  trig->SetIsTrigger(true);
  Step(2);
  ball->Sleep();

  std::vector<DebugLine> lines = PhysicsDebugDraw::Collect(*world, PhysicsDebugDraw::Shapes);
  // The two-sided edge is drawn once: two segments.
  EXPECT_EQ(CountColor(lines, pal.staticBody), 2);
  EXPECT_EQ(CountColor(lines, pal.trigger), 4);
  EXPECT_EQ(CountColor(lines, pal.dynamicBody), 4);  // the awake box
  EXPECT_EQ(CountColor(lines, pal.sleepingBody), PhysicsDebugDraw::kCircleSegments + 1);
  // The box outline closes on itself around its body.
  int boxLines = 0;
  for (const auto& l : lines)
    if (l.color == pal.dynamicBody) {
      // Each line starts at a corner, half the box's width of 1 to the left or right of the body,
      // hence the absolute value.
      EXPECT_NEAR(std::fabs(l.start.x - box->position().x), 0.5f, 0.02f);
      ++boxLines;
    }
  EXPECT_EQ(boxLines, 4);

  lines = PhysicsDebugDraw::Collect(*world, PhysicsDebugDraw::Joints | PhysicsDebugDraw::Contacts);
  EXPECT_EQ(CountColor(lines, pal.joint), 3);
  EXPECT_GE(CountColor(lines, pal.contactPoint), 4);  // crosses at the box's corners
  for (const auto& l : lines)
    if (l.color == pal.contactNormal) {
      EXPECT_NEAR(l.start.y, 0.0f, 0.02f);
      // The length of 0.25 is checked without its sign, so the normal may be drawn up or down.
      EXPECT_NEAR(std::fabs(l.end.y - l.start.y), 0.25f, 1e-4f);
    }
}

}  // namespace
