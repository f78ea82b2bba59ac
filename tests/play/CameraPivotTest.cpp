/*
 * Checks the pivot that sizes an orthographic camera to the screen's shape and shifts it along the
 * course. Screens more elongated than the reference get a larger view, and the pivot writes size
 * and offset again in every frame. The setup order matters: the screen size comes first, then the
 * fields on an inactive object, then activation, which applies the size.
 */
#include "game/play/CameraPivot.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace {
class CameraPivotTest : public ::testing::Test {
 protected:
  // The screen size is static and would otherwise leak into later tests.
  ~CameraPivotTest() override { Screen::Reset(); }

  // A pivot with its camera, created while the screen is w x h.
  CameraPivot* Pivot(int w, int h, float sizeMagnification = 1.0f) {
    Screen::SetNativeSize(w, h, 96.0f);
    GameObject* go = GameObject::Create("Pivot");
    go->SetActive(false);  // fields first, then creation
    camera = go->AddComponent<Camera>();
    auto* pivot = go->AddComponent<CameraPivot>();
    pivot->mainCamera = camera;
    pivot->sizeMagnification = sizeMagnification;
    go->SetActive(true);
    return pivot;
  }

  Engine engine;
  Camera* camera = nullptr;
};

// The comparison is strict: 900x1610 is exactly 161 to 90 and not narrow, one pixel more is. The
// longer side counts whichever way the screen is turned, and a zero side gives false.
TEST(CameraPivotRules, NarrowScreensAreMoreElongatedThan161To90) {
  struct Case {
    int w, h;
    bool narrow;
  } cases[] = {{1080, 1920, false}, {1080, 2340, true}, {2340, 1080, true}, {750, 1334, false},
               {900, 1610, false}, {900, 1611, true}, {0, 100, false}};
  for (const Case& c : cases) EXPECT_EQ(CameraPivot::IsNarrowScreen(c.w, c.h), c.narrow) << c.w << "x" << c.h;
}

TEST_F(CameraPivotTest, TallScreenWidensTheViewToKeepTheReferenceWidth) {
  CameraPivot* pivot = Pivot(1080, 2340);
  // 2340 / 1080 is 2.1667; divided by 1.7786666 that makes 1.218, so the size grows from 9.6 to
  // about 11.69.
  const float m = (2340.0f / 1080.0f) / 1.7786666f;
  EXPECT_NEAR(m, 1.218f, 5e-4f);
  EXPECT_FLOAT_EQ(pivot->NarrowSizeMagnification(), m);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 9.6f * m) << "applied at creation";
}

// A camera hanging below the pivot: it leads toward the goal and, on a tall
// screen, shows the extra height above the course.
TEST_F(CameraPivotTest, FramingLeadsTowardTheGoalAndLiftsOnTallScreens) {
  struct Case {
    int w, h;
    float direction;
    float x, y;  // the camera's local position after a frame
  };
  // The half-height gained over the base size, about 2.09. With a ground bias of 0.75 the camera
  // rises by about 1.57, to y = 3.07.
  const float extra = 9.6f * ((2340.0f / 1080.0f) / 1.7786666f) - 9.6f;
  // The direction changes only the sign of x; the height depends on the screen alone.
  const Case cases[] = {{1080, 1920, 1.0f, 2.5f, 1.5f},
                        {1080, 1920, -1.0f, -2.5f, 1.5f},
                        {1080, 2340, 1.0f, 2.5f, 1.5f + 0.75f * extra}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " direction " + std::to_string(c.direction));
    Screen::SetNativeSize(c.w, c.h, 96.0f);
    GameObject* go = GameObject::Create("Pivot");
    go->SetActive(false);
    GameObject* child = GameObject::Create("Camera");
    child->transform()->SetParent(go->transform());
    // The offsets are added to this starting position, so y keeps its 1.5 and z stays at -10.
    child->transform()->SetLocalPosition(Vector3(0.0f, 1.5f, -10.0f));
    Camera* cam = child->AddComponent<Camera>();
    auto* pivot = go->AddComponent<CameraPivot>();
    pivot->mainCamera = cam;
    pivot->lookAhead = 2.5f;
    pivot->groundBias = 0.75f;
    go->SetActive(true);
    pivot->SetCourseDirection(c.direction);
    engine.RunFrame();
    const Vector3 p = child->transform()->localPosition();
    EXPECT_NEAR(p.x, c.x, 1e-4f);
    EXPECT_NEAR(p.y, c.y, 1e-4f);
    EXPECT_FLOAT_EQ(p.z, -10.0f);
    engine.RunFrame();  // applied again every frame, not added up
    EXPECT_NEAR(child->transform()->localPosition().x, c.x, 1e-4f);
    // Removed before the next case, so that only one pivot runs in each frame.
    Object::DestroyImmediate(go);
  }
}

TEST_F(CameraPivotTest, ReferenceShapedScreenKeepsTheBaseSize) {
  CameraPivot* pivot = Pivot(1080, 1920, 1.25f);
  // 1920 / 1080 is 1.7778, within the narrow limit, so the factor is exactly 1 and not slightly
  // below it.
  EXPECT_FLOAT_EQ(pivot->NarrowSizeMagnification(), 1.0f);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 9.6f * 1.25f);
}

TEST_F(CameraPivotTest, ChangeSizeAppliesInTheSameFramesLatePass) {
  CameraPivot* pivot = Pivot(1080, 2340, 2.0f);
  pivot->ChangeSize(5.0f);
  engine.RunFrame();
  // The new size replaces the base 9.6 and both factors still apply: 2 x 1.218 x 5 is about 12.18.
  EXPECT_FLOAT_EQ(camera->orthographicSize, 2.0f * (pivot->NarrowSizeMagnification() * 5.0f));
  camera->orthographicSize = 1.0f;  // anything else is overwritten every frame
  engine.RunFrame();
  EXPECT_FLOAT_EQ(camera->orthographicSize, pivot->OrthographicSize());
}
}  // namespace
