#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/UISystem.h"
#include "tests/support/ColorNear.h"

// A headless engine with the renderer and the UI, a pointer the test moves,
// and builders for small screens.
class UITest : public ::testing::Test {
 protected:
  void Open(int width, int height, std::filesystem::path contentRoot = {}) {
    engine_.reset();
    Screen::Reset();
    EngineOptions eo;
    eo.contentRoot = std::move(contentRoot);
    engine_ = std::make_unique<Engine>(std::move(eo));
    RegisterRenderComponents();
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.headless = true;
    render_ = &engine_->AddSystem<RenderSystem>(o);
    RegisterUIComponents();
    auto pointer = std::make_unique<ManualPointerInput>();
    pointer_ = pointer.get();
    engine_->GetSystem<UISystem>()->SetPointerInput(std::move(pointer));
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  void SetUp() override { Open(200, 200); }
  void TearDown() override {
    engine_.reset();
    Screen::Reset();
  }

  // A screen-space canvas laid out for a reference size, matching its width.
  Canvas* MakeCanvas(Vector2 reference = {200, 200}, float match = 0.0f, int sortingOrder = 0) {
    GameObject* go = CreateUIObject("Canvas");
    auto* c = go->AddComponent<Canvas>();
    c->SetSortingOrder(sortingOrder);
    auto* s = go->AddComponent<CanvasScaler>();
    s->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    s->SetReferenceResolution(reference);
    s->SetMatchWidthOrHeight(match);
    return c;
  }

  // An element anchored at its parent's centre, its pivot at its own centre.
  static RectTransform* Place(GameObject* go, Vector2 position, Vector2 size) {
    RectTransform* rt = EnsureRectTransform(go);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
  }

  Image* MakeImage(Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                   Color color = Color::white()) {
    GameObject* go = CreateUIObject(name, parent);
    Place(go, position, size);
    auto* img = go->AddComponent<Image>();
    img->SetColor(color);
    return img;
  }

  // Screen rectangle of an element (the frame's canvases must be fitted).
  static void ExpectRect(const RectTransform* rt, Rect want, float tol = 0.01f) {
    const Rect r = rt->worldRect();
    EXPECT_NEAR(r.xMin(), want.xMin(), tol);
    EXPECT_NEAR(r.yMin(), want.yMin(), tol);
    EXPECT_NEAR(r.xMax(), want.xMax(), tol);
    EXPECT_NEAR(r.yMax(), want.yMax(), tol);
  }

  // Rendered frame; the screen is black where nothing draws.
  FrameImage Frame() {
    render_->RequestFrameCapture();
    engine_->RunFrame();
    return render_->capturedFrame();
  }

  // One frame with the pointer pressed at p, one with it released there.
  void Click(Vector2 p) {
    pointer_->Press(p);
    engine_->RunFrame();
    pointer_->Release(p);
    engine_->RunFrame();
  }

  std::unique_ptr<Engine> engine_;
  RenderSystem* render_ = nullptr;
  ManualPointerInput* pointer_ = nullptr;
};

