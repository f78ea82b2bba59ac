/*
 * Checks 2D casts against real colliders in a physics world. The cone tests sweep a circle and
 * keep the hits whose contact point lies within an angle of the axis; the camera tests turn a
 * screen point into a ray and vary distance, layers and trigger handling. Objects are placed
 * first, then one frame is run, then the casts are made. Hits are compared as name lists, so their
 * order is checked too.
 */
#include "game/toolkit/RaycastExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/Screen.h"
#include "game/toolkit/CameraExtensions.h"

namespace {
constexpr int kOtherLayer = 8;

class CastWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    engine.AddSystem<PhysicsWorld>();
  }
  // The screen size is set through static calls and would otherwise carry over into later tests.
  void TearDown() override { Screen::Reset(); }

  static GameObject* Ball(const std::string& name, Vector2 at, float radius, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(Vector3(at.x, at.y, 0));
    go->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return go;
  }
  // Keeps the order of the hits, so an expected list also states which comes first. A hit without
  // a collider shows as "?".
  static std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.collider ? h.collider->gameObject()->name() : "?");
    return out;
  }

  Engine engine;
};
}  // namespace

TEST_F(CastWorld, AngleToPointInThePlane) {
  // Angles are taken from the first argument: the offset to the point is (0, 2), at right angles
  // to +x.
  EXPECT_FLOAT_EQ(RaycastExtensions::AngleToPoint({1, 1}, {1, 0}, {1, 3}), 90.0f);
  // The direction needn't have unit length, and the angle has no sign: this point is clockwise of
  // the axis and still gives +135.
  EXPECT_NEAR(RaycastExtensions::AngleToPoint({0, 0}, {2, 0}, {-1, -1}), 135.0f, 1e-4f);
  EXPECT_EQ(RaycastExtensions::AngleToPoint({0, 0}, {1, 0}, {0, 0}), 0.0f);  // the origin itself
  EXPECT_EQ(RaycastExtensions::AngleToPoint({0, 0}, {0, 0}, {1, 1}), 0.0f);  // no direction
}

// A circle of radius 0.5 swept along +x meets "Ahead" (on the axis) at
// (2.5, 0), 0 degrees off, and "Aside" at (4.85, 0.4), about 4.7 degrees
// off; "Masked" lies on the axis on another layer.
TEST_F(CastWorld, ConeCastKeepsHitsStrictlyInsideTheConeOnTheMaskedLayers) {
  Ball("Ahead", {3, 0}, 0.25f);
  Ball("Aside", {5, 0.6f}, 0.25f);
  Ball("Masked", {7, 0}, 0.25f, kOtherLayer);
  engine.RunFrame();
  // All layers but kOtherLayer: each layer is one bit of the mask.
  const int mask = ~(1 << kOtherLayer);
  struct Case {
    // Measured from the axis to the edge, not across the whole cone: "Aside", 4.7 degrees off, is
    // already found at 5.
    float cone;
    int layerMask;
    std::vector<std::string> want;
  } cases[] = {
      {0.0f, mask, {}},  // a hit exactly at 0 degrees is not inside a cone of 0
      {1.0f, mask, {"Ahead"}},
      {4.0f, mask, {"Ahead"}},
      {5.0f, mask, {"Ahead", "Aside"}},
      {180.0f, mask, {"Ahead", "Aside"}},
      {180.0f, ~0, {"Ahead", "Aside", "Masked"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "cone " << c.cone << " mask " << c.layerMask);
    // z is ignored, of the origin and of the direction.
    EXPECT_EQ(Names(RaycastExtensions::ConeCastAll({0, 0, -3}, {1, 0, 0.5f}, c.cone, 0.5f, 10.0f, c.layerMask)), c.want);
  }

  // At contact with "Aside" the centres are 0.5 + 0.25 = 0.75 apart, 0.6 of it in y and so 0.45 in
  // x. The swept centre is then at x = 4.55, and the contact two thirds of the way across, at
  // (4.85, 0.4). "Ahead" is touched after 3 - 0.75 = 2.25, so the distance limit of 3 further down
  // separates the two.
  auto all = RaycastExtensions::ConeCastAll({0, 0, 0}, {1, 0, 0}, 180.0f, 0.5f, 10.0f, mask);
  ASSERT_EQ(all.size(), 2u);
  // Box2D keeps a small skin around shapes: the contact is a little off the ideal one.
  EXPECT_NEAR(all[1].point.x, 4.85f, 1e-2f);
  EXPECT_NEAR(all[1].point.y, 0.4f, 1e-2f);
  // The aside hit at exactly the cone angle is left out; a hair wider takes it.
  const float exact = RaycastExtensions::AngleToPoint({0, 0}, {1, 0}, all[1].point);
  // The same angle worked out separately; 57.29578 turns radians into degrees.
  EXPECT_NEAR(exact, std::atan2(all[1].point.y, all[1].point.x) * 57.29578f, 1e-3f);
  EXPECT_EQ(Names(RaycastExtensions::ConeCastAll({0, 0, 0}, {1, 0, 0}, exact, 0.5f, 10.0f, mask)),
            std::vector<std::string>{"Ahead"});
  // nextafter gives the very next float towards 180, so the smallest possible widening lets the
  // hit in. This needs repeated casts to return exactly the same contact point.
  EXPECT_EQ(Names(RaycastExtensions::ConeCastAll({0, 0, 0}, {1, 0, 0}, std::nextafter(exact, 180.0f), 0.5f, 10.0f,
                                                 mask)),
            (std::vector<std::string>{"Ahead", "Aside"}));
  // Distance limit and nothing in reach.
  EXPECT_EQ(Names(RaycastExtensions::ConeCastAll({0, 0, 0}, {1, 0, 0}, 180.0f, 0.5f, 3.0f, mask)),
            std::vector<std::string>{"Ahead"});
  EXPECT_TRUE(RaycastExtensions::ConeCastAll({0, 0, 0}, {-1, 0, 0}, 180.0f, 0.5f, 10.0f, mask).empty());
}

TEST_F(CastWorld, CameraRaysThroughAScreenPoint) {
  Screen::SetNativeSize(200, 200, 96);
  GameObject* camObject = GameObject::Create("Camera");
  camObject->transform()->SetPosition({0, 0, -10});
  Camera* cam = camObject->AddComponent<Camera>();
  cam->orthographicSize = 5;
  GameObject* solid = GameObject::Create("Solid");
  solid->transform()->SetPosition({1, 1, 0});
  solid->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  GameObject* sensor = GameObject::Create("Sensor");
  // Same x and y as "Solid" but 2 deeper. From the camera at z = -10 the depths are 10 and 12,
  // which fixes the order of the hits and lets the limit of 10.5 reach only "Solid".
  sensor->transform()->SetPosition({1, 1, 2});
  auto* trigger = sensor->AddComponent<BoxCollider2D>();
  trigger->SetSize({1, 1});
  trigger->SetIsTrigger(true);
  engine.RunFrame();
  // The view is 2 * 5 = 10 units high on 200 pixels, so 20 pixels a unit, with the centre (100,
  // 100) at world (0, 0).
  const Vector2 onBoth{120, 120};  // world (1, 1)

  // Calls without a trigger argument follow this world setting; Ignore and Collide override it for
  // one call only.
  Physics2D::SetQueriesHitTriggers(true);
  EXPECT_EQ(Names(CameraExtensions::ScreenPointToRaycastAll(*cam, onBoth)),
            (std::vector<std::string>{"Solid", "Sensor"}));
  EXPECT_EQ(Names(CameraExtensions::ScreenPointToRaycastAll(*cam, onBoth, Physics2D::Infinity, ~0,
                                                            QueryTriggerInteraction::Ignore)),
            std::vector<std::string>{"Solid"});
  EXPECT_TRUE(Physics2D::queriesHitTriggers());  // the world's setting is put back
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(Names(CameraExtensions::ScreenPointToRaycastAll(*cam, onBoth)), std::vector<std::string>{"Solid"});
  EXPECT_EQ(Names(CameraExtensions::ScreenPointToRaycastAll(*cam, onBoth, Physics2D::Infinity, ~0,
                                                            QueryTriggerInteraction::Collide)),
            (std::vector<std::string>{"Solid", "Sensor"}));
  EXPECT_FALSE(Physics2D::queriesHitTriggers());
  // Distance along the ray and the layer mask.
  EXPECT_EQ(Names(CameraExtensions::ScreenPointToRaycastAll(*cam, onBoth, 10.5f, ~0, QueryTriggerInteraction::Collide)),
            std::vector<std::string>{"Solid"});
  // Takes effect without another frame. The mask now drops "Solid", and the trigger is dropped by
  // the world setting, still false, so nothing is left.
  solid->SetLayer(kOtherLayer);
  EXPECT_TRUE(CameraExtensions::ScreenPointToRaycastAll(*cam, onBoth, Physics2D::Infinity, ~(1 << kOtherLayer)).empty());
  solid->SetLayer(0);

  RaycastHit2D hit;
  EXPECT_TRUE(CameraExtensions::ScreenPointToRaycast(*cam, onBoth, hit, Physics2D::Infinity, ~0,
                                                     QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider->gameObject(), solid);
  // (20, 20) is world (-4, -4), where nothing stands. hit still holds "Solid" from the call
  // before, so a miss has to clear it.
  EXPECT_FALSE(CameraExtensions::ScreenPointToRaycast(*cam, {20, 20}, hit));
  EXPECT_FALSE(hit);

  // Two colliders could answer but there is room for one: the count stops at the array size and
  // the nearer hit is kept.
  RaycastHit2D results[1];
  EXPECT_EQ(CameraExtensions::ScreenPointToRaycastNonAlloc(*cam, onBoth, results, Physics2D::Infinity, ~0,
                                                           QueryTriggerInteraction::Collide),
            1);
  EXPECT_EQ(results[0].collider->gameObject(), solid);
}
