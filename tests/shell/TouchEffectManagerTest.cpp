/*
 * Follows scripted taps through the input system to the manager, which clones its effect as a
 * child of its own at the place tapped. The tests read the outcome from the manager's children.
 * They also pin down which taps are ignored and which camera is chosen.
 */
#include "game/shell/TouchEffectManager.h"

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInputSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/shell/ShellModule.h"
#include "tests/ui/UIFixture.h"

namespace {
class TouchEffectTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    RegisterShellComponents();
    cameraGo_ = GameObject::Create("Camera");
    cameraGo_->SetTag("MainCamera");
    cameraGo_->transform()->SetPosition({0, 0, -10});
    auto* cam = cameraGo_->AddComponent<Camera>();
    cam->orthographicSize = 5;  // 20 px a unit on 200 x 200
    effect_ = GameObject::Create("Ripple");
    effect_->SetActive(false);  // stands for a template
    manager_ = GameObject::Create("TouchEffectManager")->AddComponent<TouchEffectManager>();
    manager_->effect = effect_;
  }
  void Script(const char* text) {
    engine_->AddSystem<InputSystem>(std::make_unique<ScriptInputSource>(text, "test"));
  }
  // Children already marked destroyed are left out, so a test can look straight after
  // AllDestroyEffects without running a frame first.
  std::vector<GameObject*> Spawned() const {
    std::vector<GameObject*> out;
    for (int i = 0; i < manager_->transform()->childCount(); ++i)
      if (!manager_->transform()->GetChild(i)->gameObject()->IsDestroyed())
        out.push_back(manager_->transform()->GetChild(i)->gameObject());
    return out;
  }

  GameObject* cameraGo_ = nullptr;
  GameObject* effect_ = nullptr;
  TouchEffectManager* manager_ = nullptr;
};

TEST_F(TouchEffectTest, EachTapSpawnsTheEffectWhereItLandsAndAllGoTogether) {
  Script("2 tap 140 100\n5 tap 100 60\n");
  engine_->RunFrames(8);
  auto spawned = Spawned();
  ASSERT_EQ(spawned.size(), 2u);
  EXPECT_EQ(spawned[0]->name(), "Ripple(Clone)");
  const Vector3 first = spawned[0]->transform()->position();
  // The screen centre is (100, 100). A tap at x 140 lies 40 px to its right, and 40 / 20 gives 2
  // units; the second tap, at y 60, lies 40 px below it and gives -2. The tolerance is a little
  // over one pixel, which is 0.05 units.
  EXPECT_NEAR(first.x, 2.0f, 0.06f);
  EXPECT_NEAR(first.y, 0.0f, 0.06f);
  EXPECT_FLOAT_EQ(first.z, 0.0f);  // in the plane, not at the camera
  EXPECT_NEAR(spawned[1]->transform()->position().y, -2.0f, 0.06f);
  // A child the manager did not spawn. Clearing the effects must go by what was spawned, not by
  // what hangs under the manager.
  GameObject::Create("Other", manager_->transform());
  manager_->AllDestroyEffects();
  auto left = Spawned();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]->name(), "Other");
}

TEST_F(TouchEffectTest, NothingSpawnsOnAShareButtonOrWithoutACamera) {
  Canvas* canvas = MakeCanvas();
  MakeImage(canvas->transform(), "shareButtonBase", {60, 60}, {40, 40});  // screen (140..180, 140..180)
  Script("2 tap 160 160\n4 tap 40 40\n");
  engine_->RunFrames(5);
  EXPECT_EQ(Spawned().size(), 1u);  // only the tap beside the button
  Object::DestroyImmediate(cameraGo_);
  // The same spot spawned an effect while the camera existed, so the unchanged count is due to the
  // missing camera.
  Script("1 tap 40 40\n");
  engine_->RunFrames(3);
  EXPECT_EQ(Spawned().size(), 1u);
}

TEST(TouchEffectNames, AShareButtonIsNamedInAnyCase) {
  struct Case {
    const char* name;
    bool skipped;
  } cases[] = {{"shareButton", true},     {"ShareButton", true},  {"SHAREBUTTON", true},
               {"ResultShareButtonBase", true}, {"share", false},     {"Share Button", false},
               {"", false},                {"NextButton", false}};
  // The words have to stand together anywhere in the name, in any case: "ResultShareButtonBase"
  // matches, while the space in "Share Button" breaks the match.
  for (const Case& c : cases) EXPECT_EQ(TouchEffectManager::IsShareButtonName(c.name), c.skipped) << c.name;
}

TEST_F(TouchEffectTest, CameraChoiceFollowsDepthAboveMinusTen) {
  Camera* main = Camera::main();
  auto* low = GameObject::Create("Low")->AddComponent<Camera>();
  low->depth = -20;
  EXPECT_EQ(TouchEffectManager::ChooseCamera(), main);  // nothing above -10 but main
  // Now no camera lies above -10, and the main camera is the fallback.
  main->depth = -15;
  EXPECT_EQ(TouchEffectManager::ChooseCamera(), main);  // still the main camera
  auto* a = GameObject::Create("A")->AddComponent<Camera>();
  auto* b = GameObject::Create("B")->AddComponent<Camera>();
  // At equal depth the earlier camera is kept, so b wins only once its depth of 4 exceeds the 3 of
  // a.
  a->depth = b->depth = 3;
  EXPECT_EQ(TouchEffectManager::ChooseCamera(), a);  // first of the deepest
  b->depth = 4;
  EXPECT_EQ(TouchEffectManager::ChooseCamera(), b);
}
}  // namespace
