#include "game/play/CameraPivot.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace {
class CameraPivotTest : public ::testing::Test {
 protected:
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
  const float m = (2340.0f / 1080.0f) / 1.7786666f;
  EXPECT_NEAR(m, 1.218f, 5e-4f);
  EXPECT_FLOAT_EQ(pivot->NarrowSizeMagnification(), m);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 9.6f * m) << "applied at creation";
}

TEST_F(CameraPivotTest, ReferenceShapedScreenKeepsTheBaseSize) {
  CameraPivot* pivot = Pivot(1080, 1920, 1.25f);
  EXPECT_FLOAT_EQ(pivot->NarrowSizeMagnification(), 1.0f);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 9.6f * 1.25f);
}

TEST_F(CameraPivotTest, ChangeSizeAppliesInTheSameFramesLatePass) {
  CameraPivot* pivot = Pivot(1080, 2340, 2.0f);
  pivot->ChangeSize(5.0f);
  engine.RunFrame();
  EXPECT_FLOAT_EQ(camera->orthographicSize, 2.0f * (pivot->NarrowSizeMagnification() * 5.0f));
  camera->orthographicSize = 1.0f;  // anything else is overwritten every frame
  engine.RunFrame();
  EXPECT_FLOAT_EQ(camera->orthographicSize, pivot->OrthographicSize());
}
}  // namespace
