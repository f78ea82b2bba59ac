// Idle and steadily running toolkit components must not allocate per frame:
// a phone's frame budget has no room for the heap. Every operator new in
// this program is counted (tests/support/AllocationCounter).
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIObjects.h"
#include "game/toolkit/DeviceOrientationChecker.h"
#include "game/toolkit/GaugeX.h"
#include "game/toolkit/ImageScroller.h"
#include "game/toolkit/LocalScaleTo.h"
#include "game/toolkit/MoveTo.h"
#include "game/toolkit/RichTextWithCaptionSpeed.h"
#include "game/toolkit/SyncButtonColor.h"
#include "game/toolkit/TextWithCaptionSpeed.h"
#include "game/toolkit/TextWithCountUpInt.h"
#include "tests/support/AllocationCounter.h"

namespace {
// Calls each component's update by hand instead of running frames, so the count covers those calls
// alone and not layout or drawing.
TEST(IdleAllocationTest, TweensTextsAndGaugesStepWithoutAllocating) {
  Engine engine;
  GameObject* go = CreateUIObject("Widgets");
  auto* idleMove = go->AddComponent<MoveTo>();
  auto* runningScale = go->AddComponent<LocalScaleTo>();
  // The long interval keeps this tween unfinished through the warm-up and all 120 updates. A tween
  // that had ended would measure only the idle path again.
  runningScale->ChangeLocalScale({2, 2, 2}, 1000.0f, EasingType::Smooth);
  auto* idleCaption = CreateUIObject("Idle")->AddComponent<TextWithCaptionSpeed>();
  auto* slowCaption = CreateUIObject("Slow")->AddComponent<RichTextWithCaptionSpeed>();
  // The large second argument likewise keeps the reveal going to the end of the loop, tags
  // included.
  slowCaption->BeginChangingCaption("<b>Draw a path for the cat!</b>", 100.0f);
  auto* count = CreateUIObject("Count")->AddComponent<TextWithCountUpInt>();
  count->ChangeValue("{0}%", 40);
  auto* gauge = go->AddComponent<GaugeX>();
  gauge->gauge = EnsureRectTransform(go);
  gauge->Initialize(0.5f);
  GameObject* buttonObject = CreateUIObject("Button");
  buttonObject->AddComponent<Image>();
  buttonObject->AddComponent<Button>();
  CreateUIObject("Label", buttonObject->transform())->AddComponent<Image>();
  auto* sync = buttonObject->AddComponent<SyncButtonColor>();
  auto* clouds = CreateUIObject("Clouds")->AddComponent<RawImage>();
  auto* scroller = clouds->gameObject()->AddComponent<ImageScroller>();
  scroller->speedX = 0.01f;
  GameObject* layer = GameObject::Create("Layer");
  // Built inactive so that the sprite has its material and the scroller its speed before the layer
  // is first activated.
  layer->SetActive(false);
  auto* sprite = layer->AddComponent<SpriteRenderer>();
  sprite->SetSharedMaterial(std::make_shared<Material>(std::make_shared<Shader>("Scroll", "uniform vec4 _UvRect;\n")));
  auto* layerScroller = layer->AddComponent<ImageScroller>();
  layerScroller->speedX = 0.01f;
  layer->SetActive(true);
  auto* checker = CreateUIObject("Checker")->AddComponent<DeviceOrientationChecker>();
  engine.RunFrames(3);  // Start, first samples, first reveal step

  // Read after the warm-up, so that what the setup and the first steps allocate stays out of the
  // difference.
  const long long before = AllocationCount();
  for (int frame = 0; frame < 120; ++frame) {
    idleMove->Update();
    runningScale->Update();
    idleCaption->Update();
    slowCaption->Update();
    sync->LateUpdate();
    scroller->LateUpdate();
    layerScroller->LateUpdate();
    checker->Update();
  }
  EXPECT_EQ(AllocationCount() - before, 0);
  // These two checks guard the zero above: it means little unless the tween and the reveal were
  // still at work.
  EXPECT_TRUE(runningScale->IsRunning());
  EXPECT_TRUE(slowCaption->IsChangingCaption());
  // {0} in the format stands for the value, so 40 reads as 40%.
  EXPECT_EQ(count->text(), "40%");

  // The counter counts: a caption change does allocate.
  const long long probe = AllocationCount();
  // At 35 characters the text is too long for the inline buffer of the usual std::string
  // implementations.
  idleCaption->BeginChangingCaption("a fresh caption that needs the heap");
  EXPECT_GT(AllocationCount(), probe);
}

// Runs whole engine frames, so unlike the test above it also counts what the engine itself does
// around the tween.
TEST(IdleAllocationTest, ALoopingEasedTweenTurnsWithoutAllocating) {
  Engine engine;
  GameObject* go = CreateUIObject("Prompt");
  // With playOnEnable set, activation starts the tween, so the fields must be filled in while the
  // object is inactive.
  go->SetActive(false);
  auto* pulse = go->AddComponent<LocalScaleTo>();
  pulse->fromLocalScale = {1, 1, 1};
  pulse->targetLocalScale = {1.2f, 1.2f, 1};
  pulse->interval = 0.1f;
  pulse->pingPong = true;
  pulse->playOnEnable = true;
  pulse->easingType = EasingType::Smooth;
  go->SetActive(true);
  // Sixty frames for ten turns of 0.1 means a step of 1/60, so these thirty hold about five turns.
  engine.RunFrames(30);  // several turns: whatever they keep has grown

  const long long before = AllocationCount();
  engine.RunFrames(60);  // ten more turns
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_TRUE(pulse->IsRunning());
}
}  // namespace
