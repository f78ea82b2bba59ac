/*
 * Checks how a trail grows behind a moving object, loses points older than its time, stops growing
 * when not emitting, and follows or ignores a moved parent. Each test sweeps the object one step
 * per engine frame, then reads the rendered image or the list of points. The expected positions
 * depend on 60 frames making one second and on 20 pixels per unit.
 */
#include "engine/render/TrailRenderer.h"

#include <cmath>

#include "tests/render/RenderFixture.h"

namespace {
}  // namespace

class TrailTest : public RenderTest {
 protected:
  TrailRenderer* MakeTrail(Vector3 at) {
    GameObject* go = GameObject::Create("Trail");
    // Placed before the trail is added, so the trail never sees the object at the origin.
    go->transform()->SetPosition(at);
    auto* t = go->AddComponent<TrailRenderer>();
    t->time = 0.5f;
    t->startWidth = t->endWidth = 0.5f;
    t->startColor = t->endColor = Color::red();
    // Below the smallest step used here, 1 unit over 10 frames = 0.1, so no moving step is too
    // short to leave a point.
    t->minVertexDistance = 0.05f;
    return t;
  }
  // Moves the object from a to b over `frames` frames, one step a frame.
  void Sweep(Transform* t, Vector3 a, Vector3 b, int frames) {
    // Runs frames + 1 engine frames, so both a and b are visited. `frames` must not be zero, as it
    // divides.
    for (int i = 0; i <= frames; ++i) {
      t->SetPosition(Vector3::Lerp(a, b, static_cast<float>(i) / static_cast<float>(frames)));
      engine_->RunFrame();
    }
  }
};

TEST_F(TrailTest, TrailCoversTheLastSecondsOfTravelAndShortensAfterItsTime) {
  MakeCamera(5, Color::blue());
  TrailRenderer* trail = MakeTrail({-4, 0, 0});
  Sweep(trail->transform(), {-4, 0, 0}, {4, 0, 0}, 60);  // 8 units a second
  FrameImage moving = Frame();
  // Half a second at 8 units a second reaches back 4 units, from x = 4 to about x = 0.
  EXPECT_TRUE(Near(moving.at(Px(3.5f), 100), kRed));
  EXPECT_TRUE(Near(moving.at(Px(1), 100), kRed));      // 3 units back: under half a second old
  EXPECT_TRUE(Near(moving.at(Px(-1.5f), 100), kBlue));  // over half a second old
  EXPECT_EQ(RunLength(moving, Px(2), 100, kRed, true), 10);  // half a unit wide
  const int pointsMoving = trail->positionCount();

  engine_->RunFrames(15);  // standing still: the old end keeps dropping
  FrameImage later = Frame();
  EXPECT_LT(trail->positionCount(), pointsMoving);
  // About 17 frames after the stop, the old end has advanced some 2.3 units, past 1.5 but not 3.8.
  EXPECT_TRUE(Near(later.at(Px(1.5f), 100), kBlue));
  EXPECT_TRUE(Near(later.at(Px(3.8f), 100), kRed));
  engine_->RunFrames(20);
  EXPECT_LE(trail->positionCount(), 1);  // only where it stands
  EXPECT_TRUE(Near(Frame().at(Px(3.8f), 100), kBlue));
}

TEST_F(TrailTest, EmittingOffLeavesNoNewPointsAndClearDropsThem) {
  TrailRenderer* trail = MakeTrail({0, 0, 0});
  Sweep(trail->transform(), {0, 0, 0}, {1, 0, 0}, 10);
  const int points = trail->positionCount();
  EXPECT_GE(points, 10);
  trail->emitting = false;
  Sweep(trail->transform(), {1, 0, 0}, {1, 1, 0}, 5);
  EXPECT_LE(trail->positionCount(), points);
  // The count alone could hide a new point replacing an expired one; the upward sweep would give
  // any new point y above 0.
  for (const auto& p : trail->points()) EXPECT_FLOAT_EQ(p.position.y, 0.0f);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailTest, LocalTrailsTravelWithTheParent) {
  MakeCamera(5, Color::blue());
  for (bool world : {true, false}) {
    SCOPED_TRACE(world);
    GameObject* parent = GameObject::Create("Parent");
    TrailRenderer* trail = MakeTrail({0, 0, 0});
    trail->time = 5.0f;
    trail->useWorldSpace = world;
    trail->transform()->SetParent(parent->transform());
    Sweep(trail->transform(), {-2, -3, 0}, {2, -3, 0}, 20);
    parent->transform()->SetPosition({0, 5, 0});  // lifts the trail's object to y = 2
    FrameImage img = Frame();
    // Looks at x = 0 because a world-space trail can gain a vertical stretch at x = 2 when the
    // parent lifts the object.
    EXPECT_TRUE(Near(img.at(Px(0), Px(world ? -3.0f : 2.0f)), kRed));
    EXPECT_TRUE(Near(img.at(Px(0), Px(world ? 2.0f : -3.0f)), kBlue));
    // Otherwise the world-space trail would still be red at y = -3, where the second pass expects
    // blue.
    Object::DestroyImmediate(parent);
  }
}
