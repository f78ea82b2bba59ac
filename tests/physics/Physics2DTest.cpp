/*
 * Checks the 2D world queries against a small fixed scene: ray casts, circle casts, overlap tests
 * and camera rays that cross the colliders' planes. The Queries fixture places its four objects
 * before each test, and a test adds more of its own where these are not enough. Plain ray casts
 * run from a table of RayCase entries, while the other queries are written out one by one. The
 * tests call neither Step nor Seconds, so each expected number follows from the positions and
 * sizes set here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/PhysicsFixture.h"

namespace {

// These are layer indices, as SetLayer takes them. The queries take bit masks instead, so an index
// must be shifted first: layer 10 becomes 1 << 10 = 1024.
constexpr int kRed = 10, kBlue = 11;

class Queries : public PhysicsTest {
 public:
  void SetUp() override {
    PhysicsTest::SetUp();
    // A red box at x = 5 (1 wide), a blue circle at x = 10 (radius 1), a
    // static blue box at y = -5, a red trigger at x = -5.
    red = Make("RedBox", {5, 0});
    red->SetLayer(kRed);
    // No size is set, so the tests rely on the default of 1 by 1. Half of that on each side of x =
    // 5 gives the left face at 4.5 and the top at 0.5 that the cases expect.
    red->AddComponent<BoxCollider2D>();
    blue = Make("BlueCircle", {10, 0});
    blue->SetLayer(kBlue);
    // The circle has a body and the red box has none, which lets RaycastAll be checked for both
    // kinds of hit. Gravity does not move a kinematic body.
    blue->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    blue->AddComponent<CircleCollider2D>()->SetRadius(1.0f);
    floor = Make("BlueFloor", {0, -5});
    floor->SetLayer(kBlue);
    // Centred at y = -5 and 2 high, the floor has its top at y = -4, so casts along y = 0 pass
    // well above it.
    floor->AddComponent<BoxCollider2D>()->SetSize({30, 2});
    trigger = Make("RedTrigger", {-5, 0});
    trigger->SetLayer(kRed);
    trigger->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  }
  GameObject *red, *blue, *floor, *trigger;
};

// One cast and its expected result. When hit is null, point and normal are not read and can stay
// empty. The direction need not have length 1.
struct RayCase {
  const char* name;
  Vector2 origin, direction;
  int mask;
  const char* hit;  // nullptr: nothing
  Vector2 point, normal;
};

class Ray2DCase : public Queries, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Ray2DCase, HitsOnlyItsLayersWithTheRightNormal) {
  const RayCase& c = GetParam();
  RaycastHit2D h = Physics2D::Raycast(c.origin, c.direction, 100.0f, c.mask);
  if (!c.hit) {
    EXPECT_FALSE(h);
    return;
  }
  ASSERT_TRUE(h);
  EXPECT_EQ(h.collider->gameObject()->name(), c.hit);
  EXPECT_NEAR(h.point.x, c.point.x, 1e-4f);
  EXPECT_NEAR(h.point.y, c.point.y, 1e-4f);
  EXPECT_NEAR(h.normal.x, c.normal.x, 1e-4f);
  EXPECT_NEAR(h.normal.y, c.normal.y, 1e-4f);
  // Distance is in world units whatever the length of the direction: DownOntoRedTop casts along
  // (0, -2) from y = 3 to y = 0.5 and must report 2.5, not 1.25.
  EXPECT_NEAR(h.distance, Vector2::Distance(c.origin, c.point), 1e-4f);
  // The fraction is relative to the 100 units passed to the cast, so a hit at 4.5 gives 0.045.
  EXPECT_NEAR(h.fraction, h.distance / 100.0f, 1e-6f);
}

const int R = 1 << kRed, B = 1 << kBlue;
// DiagonalOnCircle aims through the centre (10, 0), so it meets the radius 1 circle at 45 degrees,
// 0.7071 from the centre on both axes, and the normal points straight back along the ray. The last
// two cases fix that an empty mask or a direction without length gives no hit.
INSTANTIATE_TEST_SUITE_P(
    Casts, Ray2DCase,
    ::testing::Values(RayCase{"RightHitsRed", {0, 0}, {1, 0}, R, "RedBox", {4.5f, 0}, {-1, 0}},
                      RayCase{"RightBlueSkipsRed", {0, 0}, {1, 0}, B, "BlueCircle", {9, 0}, {-1, 0}},
                      RayCase{"RightBothHitsNearest", {0, 0}, {1, 0}, R | B, "RedBox", {4.5f, 0}, {-1, 0}},
                      RayCase{"DownOntoRedTop", {5, 3}, {0, -2}, R, "RedBox", {5, 0.5f}, {0, 1}},
                      RayCase{"DownRedMissesFloor", {0, 3}, {0, -1}, R, nullptr, {}, {}},
                      RayCase{"DownBlueFloor", {0, 3}, {0, -1}, B, "BlueFloor", {0, -4}, {0, 1}},
                      RayCase{"DiagonalOnCircle", {12, 2}, {-1, -1}, B, "BlueCircle",
                              {10 + 0.70710678f, 0.70710678f}, {0.70710678f, 0.70710678f}},
                      RayCase{"LeftHitsTrigger", {0, 0}, {-1, 0}, R, "RedTrigger", {-4.5f, 0}, {1, 0}},
                      RayCase{"MaskZero", {0, 0}, {1, 0}, 0, nullptr, {}, {}},
                      RayCase{"ZeroDirection", {0, 0}, {0, 0}, R | B, nullptr, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries, RaycastAllGivesEveryColliderNearestFirst) {
  auto hits = Physics2D::RaycastAll({-10, 0}, {1, 0}, 30.0f, Physics2D::AllLayers);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.collider->gameObject()->name());
  // The trigger is made last in SetUp but comes first here, so the order has to come from distance
  // and not from creation.
  EXPECT_EQ(names, (std::vector<std::string>{"RedTrigger", "RedBox", "BlueCircle"}));
  EXPECT_EQ(hits[2].rigidbody.Get(), blue->GetComponent<Rigidbody2D>());
  EXPECT_EQ(hits[1].rigidbody.Get(), nullptr);
  // Limited distance.
  EXPECT_EQ(Physics2D::RaycastAll({-10, 0}, {1, 0}, 10.0f, Physics2D::AllLayers).size(), 1u);
}

TEST_F(Queries, TriggersAndStartInsideFollowTheSettings) {
  // The setting belongs to Physics2D and is not an argument of the cast, so it holds for later
  // casts until it is changed. RedTrigger is the one red collider to the left of the origin, so
  // ignoring triggers leaves nothing to hit.
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 100, R));
  Physics2D::SetQueriesHitTriggers(true);
  // Starting inside: distance 0, normal against the cast.
  RaycastHit2D in = Physics2D::Raycast({5, 0}, {1, 0}, 100, R);
  ASSERT_TRUE(in);
  EXPECT_EQ(in.collider->gameObject(), red);
  EXPECT_EQ(in.distance, 0.0f);
  EXPECT_EQ(in.normal, Vector2(-1, 0));
  // The same ray now skips the box it starts in, and no other red collider lies further right.
  Physics2D::SetQueriesStartInColliders(false);
  EXPECT_FALSE(Physics2D::Raycast({5, 0}, {1, 0}, 100, R));
}

TEST_F(Queries, UnlimitedDistanceReachesFarShapes) {
  GameObject* far = Make("Far", {0, 5000});
  far->AddComponent<BoxCollider2D>()->SetSize({10, 10});
  // Distance and mask are left to their defaults, which must reach a box whose lower face is at
  // 5000 - 5 = 4995.
  RaycastHit2D h = Physics2D::Raycast({0, 0}, {0, 1});
  ASSERT_TRUE(h);
  EXPECT_EQ(h.collider->gameObject(), far);
  EXPECT_NEAR(h.distance, 4995.0f, 0.01f);
}

TEST_F(Queries, CircleCastStopsOnTheSurface) {
  // Down onto the red box top (y = 0.5) with radius 0.5: the centre stops at y = 1.
  RaycastHit2D h = Physics2D::CircleCast({5.2f, 5}, 0.5f, {0, -1}, 10.0f, R);
  ASSERT_TRUE(h);
  EXPECT_EQ(h.collider->gameObject(), red);
  // The centroid is the circle's centre where it stops, while point is the place touched, one
  // radius lower. From y = 5 to y = 1 makes the distance 4.
  EXPECT_NEAR(h.centroid.y, 1.0f, 0.02f);
  EXPECT_NEAR(h.distance, 4.0f, 0.02f);
  EXPECT_NEAR(h.point.y, 0.5f, 0.02f);
  EXPECT_NEAR(h.normal.y, 1.0f, 1e-3f);
  // Unlimited, straight up from under a roof: the stage's goal test.
  GameObject* roof = Make("Roof", {0, 8});
  roof->AddComponent<BoxCollider2D>()->SetSize({4, 1});
  // The roof spans x = -2 to 2, so a centre at 1.9 still meets its flat underside and the normal
  // points straight down. At 3.0 the circle's left edge is at 2.5 and passes it.
  RaycastHit2D up = Physics2D::CircleCast({1.9f, 1}, 0.5f, {0, 1});
  ASSERT_TRUE(up);
  EXPECT_EQ(up.collider->gameObject(), roof);
  EXPECT_NEAR(up.normal.y, -1.0f, 1e-3f);
  EXPECT_FALSE(Physics2D::CircleCast({3.0f, 1}, 0.5f, {0, 1}));  // beside the roof
  // Starting overlapped.
  RaycastHit2D in = Physics2D::CircleCast({5, 0.9f}, 0.5f, {0, 1}, 5, R);
  // The circle's lowest point is 0.9 - 0.5 = 0.4, below the box top at 0.5. It overlaps from the
  // start, so it is a hit at distance 0 even though the cast heads away.
  ASSERT_TRUE(in);
  EXPECT_EQ(in.distance, 0.0f);
}

TEST_F(Queries, OverlapTests) {
  EXPECT_EQ(Physics2D::OverlapPoint({5.4f, 0.4f}, R), red->GetComponent<BoxCollider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({5.6f, 0}, R), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({5.4f, 0.4f}, B), nullptr);
  // The blue circle begins at x = 9. Radius 1.4 reaches 8.4 and falls short, radius 2.1 reaches
  // 9.1.
  EXPECT_EQ(Physics2D::OverlapCircle({7, 0}, 1.4f, B), nullptr);
  EXPECT_EQ(Physics2D::OverlapCircle({7, 0}, 2.1f, B), blue->GetComponent<CircleCollider2D>());
  auto all = Physics2D::OverlapCircleAll({7.5f, 0}, 2.6f, Physics2D::AllLayers);
  EXPECT_EQ(all.size(), 2u);
  // A box beside the red one reaches it only when turned onto a corner.
  EXPECT_EQ(Physics2D::OverlapBox({6.3f, 0}, {1.2f, 1.2f}, 0, R), nullptr);
  // Unturned, the left side is at 6.3 - 0.6 = 5.7, clear of the red face at 5.5. Turned by 45
  // degrees, the corner reaches 0.849 from the centre, to about 5.45.
  EXPECT_EQ(Physics2D::OverlapBox({6.3f, 0}, {1.2f, 1.2f}, 45, R), red->GetComponent<BoxCollider2D>());
  EXPECT_EQ(Physics2D::OverlapBoxAll({0, -4}, {100, 1}, 0, Physics2D::AllLayers).size(), 1u);
}

TEST_F(Queries, CameraRayMeetsCollidersInTheirPlanes) {
  const int area = 1 << LayerMask::NameToLayer("DrawArea");
  GameObject* near = Make("DrawAreaNear", {0, 0});
  near->SetLayer(LayerMask::NameToLayer("DrawArea"));
  // The depth is set through the transform because the position given to Make is 2D.
  near->transform()->SetPosition({0, 0, -1});
  near->AddComponent<BoxCollider2D>()->SetSize({4, 4});
  GameObject* farther = Make("DrawAreaFar", {0, 0});
  farther->SetLayer(LayerMask::NameToLayer("DrawArea"));
  farther->transform()->SetPosition({1, 0, 3});
  farther->AddComponent<BoxCollider2D>()->SetSize({4, 4});

  // An orthographic camera's ray: straight along +z.
  auto hits = Physics2D::GetRayIntersectionAll(Ray({1.5f, 0.5f, -10}, {0, 0, 1}), Physics2D::Infinity, area);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->gameObject(), near);
  EXPECT_EQ(hits[1].collider->gameObject(), farther);
  // The ray starts at z = -10, so the planes at z = -1 and z = 3 are 9 and 13 away. A limit of 10
  // therefore keeps just the near one.
  EXPECT_NEAR(hits[0].distance, 9.0f, 1e-5f);
  EXPECT_NEAR(hits[1].distance, 13.0f, 1e-5f);
  EXPECT_EQ(hits[0].point, Vector2(1.5f, 0.5f));
  // Other layers are not seen, and the first hit alone is the nearest.
  EXPECT_EQ(Physics2D::GetRayIntersectionAll(Ray({5, 0, -10}, {0, 0, 1}), Physics2D::Infinity, area).size(), 0u);
  EXPECT_EQ(Physics2D::GetRayIntersection(Ray({1.5f, 0.5f, -10}, {0, 0, 1}), 100, area).collider->gameObject(), near);
  // A slanted ray meets each plane at its own point: x = -2.5 at z = -1 misses the near one.
  auto slanted = Physics2D::GetRayIntersectionAll(Ray({-4, 0, -4}, {1, 0, 2}), Physics2D::Infinity, area);
  ASSERT_EQ(slanted.size(), 1u);
  EXPECT_EQ(slanted[0].collider->gameObject(), farther);
  // The ray reaches z = 3 after 3.5 times its direction (1, 0, 2), at x = -4 + 3.5 = -0.5, inside
  // the far box's span of -1 to 3.
  EXPECT_NEAR(slanted[0].point.x, -0.5f, 1e-4f);
  // Distance limit.
  EXPECT_EQ(Physics2D::GetRayIntersectionAll(Ray({1.5f, 0.5f, -10}, {0, 0, 1}), 10.0f, area).size(), 1u);
}

}  // namespace
