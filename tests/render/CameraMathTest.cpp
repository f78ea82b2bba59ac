/*
 * Checks the arithmetic between screen pixels, viewport fractions and world points for
 * orthographic and perspective cameras. The tests set a screen size, place a camera, convert
 * points and compare them with values worked out by hand, or convert there and back and expect the
 * starting point. The screen size is global, so it is reset after each test. In a screen point, z
 * is the distance in front of the camera.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/Screen.h"

// Screen and world mapping needs no GL: only the screen size and the camera.
class CameraMath : public ::testing::Test {
 protected:
  void SetUp() override { RegisterRenderComponents(); }
  void TearDown() override { Screen::Reset(); }
  // Creates an untagged camera that looks along +z and is turned zDegrees counter-clockwise about
  // that axis.
  Camera* Make(Vector3 pos, float zDegrees = 0) {
    GameObject* go = GameObject::Create("Cam");
    go->transform()->SetPosition(pos);
    go->transform()->SetRotation(Quaternion::Euler(0, 0, zDegrees));
    return go->AddComponent<Camera>();
  }
  Engine engine_;
};

static void ExpectNear(Vector3 a, Vector3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraMath, OrthographicRoundTripsAtSeveralScreensAndSizes) {
  struct Case {
    int w, h;
    float size;
  } cases[] = {{540, 960, 9.6f}, {1080, 1920, 5}, {1080, 2340, 11.69f}, {960, 540, 3}, {200, 200, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " size " << c.size);
    Screen::SetNativeSize(c.w, c.h, 96);
    Camera* cam = Make({3, -2, -10});
    cam->orthographicSize = c.size;
    // The screen's centre is under the camera; its top edge is size above.
    ExpectNear(cam->ScreenToWorldPoint({c.w / 2.0f, c.h / 2.0f, 10}), {3, -2, 0}, 1e-4f);
    ExpectNear(cam->ScreenToWorldPoint({c.w / 2.0f, static_cast<float>(c.h), 10}), {3, -2 + c.size, 0}, 1e-4f);
    // The size is half the height and the width follows the aspect: at 540 x 960 and size 9.6 the
    // half width is 5.4.
    const float halfWidth = c.size * c.w / c.h;
    ExpectNear(cam->ScreenToWorldPoint({0, c.h / 2.0f, 10}), {3 - halfWidth, -2, 0}, 1e-4f);
    // The last point has depth 4 instead of 10, so the trip has to carry the depth and not assume
    // the z = 0 plane.
    for (Vector3 s : {Vector3{0, 0, 10}, Vector3{17.5f, 300, 10}, Vector3{c.w - 1.0f, c.h - 1.0f, 4}}) {
      Vector3 world = cam->ScreenToWorldPoint(s);
      // This tolerance is in pixels, the one for world points in units, hence the different sizes.
      ExpectNear(cam->WorldToScreenPoint(world), s, 2e-3f);
    }
    for (Vector3 w : {Vector3{0, 0, 0}, Vector3{4.25f, 1.5f, 0}, Vector3{-1, 7, 3}}) {
      Vector3 s = cam->WorldToScreenPoint(w);
      ExpectNear(cam->ScreenToWorldPoint(s), w, 1e-3f);
    }
    Object::DestroyImmediate(cam->gameObject());
  }
}

TEST_F(CameraMath, RotatedCameraAndViewportRect) {
  Screen::SetNativeSize(400, 200, 96);
  Camera* cam = Make({0, 0, -10}, 90);  // screen up is world -x
  cam->orthographicSize = 2;
  cam->rect = Rect(0.5f, 0, 0.5f, 1);  // right half: 200 x 200 pixels
  // x 0.5 of 400 pixels starts at 200 and the width is another 200; the whole height is used.
  EXPECT_EQ(cam->pixelRect(), Rect(200, 0, 200, 200));
  EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
  // (300, 200) is the top centre of the viewport, 2 units along the camera's up. The quarter turn
  // makes that world -x.
  ExpectNear(cam->ScreenToWorldPoint({300, 200, 10}), {-2, 0, 0}, 1e-4f);
  ExpectNear(cam->WorldToScreenPoint({0, 2, 0}), {400, 100, 10}, 1e-3f);  // screen right is world +y
  // Measured from the viewport's own corner: (300 - 200) / 200 = 0.5 and 50 / 200 = 0.25. z passes
  // through.
  ExpectNear(cam->ScreenToViewportPoint({300, 50, 1}), {0.5f, 0.25f, 1}, 1e-6f);
}

TEST_F(CameraMath, PerspectiveRoundTripsAndRays) {
  for (auto [w, h] : {std::pair{540, 960}, {1280, 720}}) {
    Screen::SetNativeSize(w, h, 96);
    Camera* cam = Make({1, 2, -10});
    cam->orthographic = false;
    cam->fieldOfView = 60;
    for (Vector3 s : {Vector3{10, 20, 5}, Vector3{w / 2.0f, h / 2.0f, 10}, Vector3{w - 3.0f, 7, 50}}) {
      Vector3 world = cam->ScreenToWorldPoint(s);
      ExpectNear(cam->WorldToScreenPoint(world), s, 5e-3f);
      // The ray through the point passes through the world point.
      Ray r = cam->ScreenPointToRay(s);
      Vector3 toPoint = world - r.origin;
      // For two unit vectors the length of the cross product is the sine of the angle between
      // them, so near 0 means the ray points along the line to the world point.
      EXPECT_NEAR(Vector3::Cross(r.direction, toPoint.normalized()).magnitude(), 0.0f, 1e-4f);
    }
    // Half the vertical view at distance d is d * tan(fov / 2).
    Vector3 top = cam->ScreenToWorldPoint({w / 2.0f, static_cast<float>(h), 10});
    // 10 x tan(30 degrees) is about 5.77; subtracting 2 removes the camera's own height.
    EXPECT_NEAR(top.y - 2, 10 * std::tan(30 * Mathf::Deg2Rad), 1e-4f);
    Object::DestroyImmediate(cam->gameObject());
  }
}

TEST_F(CameraMath, OrthographicRayGoesStraightAhead) {
  Screen::SetNativeSize(100, 100, 96);
  Camera* cam = Make({0, 0, -10});
  cam->orthographicSize = 5;
  Ray r = cam->ScreenPointToRay({75, 25, 0});
  ExpectNear(r.direction, {0, 0, 1}, 1e-6f);
  // 10 units over 100 pixels is 0.1 a pixel: 25 pixels right of and below the centre gives (2.5,
  // -2.5). The ray starts on the near plane, not at the camera.
  ExpectNear(r.origin, {2.5f, -2.5f, -10 + cam->nearClipPlane}, 1e-4f);
}

TEST_F(CameraMath, MainCameraIsTheTaggedOne) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = Make({0, 0, -10});
  Camera* b = Make({0, 0, -10});
  EXPECT_EQ(Camera::main(), a);  // none tagged: the first enabled
  b->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), b);
  // A disabled camera is passed over even with the tag, so the choice falls back to the untagged
  // one.
  b->SetEnabled(false);
  EXPECT_EQ(Camera::main(), a);
}
