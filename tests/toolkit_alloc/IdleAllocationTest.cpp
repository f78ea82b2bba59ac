// Idle and steadily running toolkit components must not allocate per frame:
// a phone's frame budget has no room for the heap. Every operator new in
// this program is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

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

namespace {
std::atomic<long> allocations{0};
}

// The replacements pair malloc with free, which GCC cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every form of the global operators, so each allocation pairs with its release.
namespace {
void* Allocate(std::size_t n, std::size_t align = 0) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (n == 0) n = 1;
  if (align <= alignof(std::max_align_t)) return std::malloc(n);
  return std::aligned_alloc(align, (n + align - 1) / align * align);
}
void* AllocateOrThrow(std::size_t n, std::size_t align = 0) {
  if (void* p = Allocate(n, align)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return AllocateOrThrow(n); }
void* operator new[](std::size_t n) { return AllocateOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) { return AllocateOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {
TEST(IdleAllocationTest, TweensTextsAndGaugesStepWithoutAllocating) {
  Engine engine;
  GameObject* go = CreateUIObject("Widgets");
  auto* idleMove = go->AddComponent<MoveTo>();
  auto* runningScale = go->AddComponent<LocalScaleTo>();
  runningScale->ChangeLocalScale({2, 2, 2}, 1000.0f, EasingType::Smooth);
  auto* idleCaption = CreateUIObject("Idle")->AddComponent<TextWithCaptionSpeed>();
  auto* slowCaption = CreateUIObject("Slow")->AddComponent<RichTextWithCaptionSpeed>();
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
  layer->SetActive(false);
  auto* sprite = layer->AddComponent<SpriteRenderer>();
  sprite->SetSharedMaterial(std::make_shared<Material>(std::make_shared<Shader>("Scroll", "uniform vec4 _UvRect;\n")));
  auto* layerScroller = layer->AddComponent<ImageScroller>();
  layerScroller->speedX = 0.01f;
  layer->SetActive(true);
  auto* checker = CreateUIObject("Checker")->AddComponent<DeviceOrientationChecker>();
  engine.RunFrames(3);  // Start, first samples, first reveal step

  const long before = allocations.load();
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
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_TRUE(runningScale->IsRunning());
  EXPECT_TRUE(slowCaption->IsChangingCaption());
  EXPECT_EQ(count->text(), "40%");

  // The counter counts: a caption change does allocate.
  const long probe = allocations.load();
  idleCaption->BeginChangingCaption("a fresh caption that needs the heap");
  EXPECT_GT(allocations.load(), probe);
}
}  // namespace
