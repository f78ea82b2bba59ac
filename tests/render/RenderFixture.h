#pragma once
#include <cmath>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/ColorNear.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

// A headless engine with a renderer and helpers to build small scenes and
// read back what they drew.
class RenderTest : public ::testing::Test {
 protected:
  void Open(int width, int height) {
    engine_.reset();  // one engine at a time
    Screen::Reset();
    engine_ = std::make_unique<Engine>();
    RegisterRenderComponents();
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.headless = true;
    render_ = &engine_->AddSystem<RenderSystem>(o);
  }
  void SetUp() override { Open(200, 200); }
  void TearDown() override {
    engine_.reset();
    Screen::Reset();
  }

  Camera* MakeCamera(float orthoSize, Color background, Vector3 position = {0, 0, -10}) {
    GameObject* go = GameObject::Create("Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(position);
    Camera* c = go->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = orthoSize;
    c->backgroundColor = background;
    return c;
  }

  // A 1 x 1 unit sprite (100 px at 100 px per unit) of one colour.
  static std::shared_ptr<Sprite> SolidSprite(Color c, int px = 100) {
    auto t = std::make_shared<Texture2D>(px, px);
    t->Fill(c);
    return Sprite::Create(t, Rect(0, 0, static_cast<float>(px), static_cast<float>(px)), {0.5f, 0.5f},
                          static_cast<float>(px));
  }

  SpriteRenderer* MakeSprite(Color c, Vector3 position, Vector3 scale = {1, 1, 1}) {
    GameObject* go = GameObject::Create("Sprite");
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = SolidSprite(Color::white());
    r->color = c;
    return r;
  }

  FrameImage Frame() {
    render_->RequestFrameCapture();
    engine_->RunFrame();
    return render_->capturedFrame();
  }

  std::unique_ptr<Engine> engine_;
  RenderSystem* render_ = nullptr;
};

// Plain colours the render tests paint and look for.
inline const Color32 kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kWhite(255, 255, 255),
    kBlack(0, 0, 0);

// World (x, y) to the pixel under it in a 200 px view of 10 units: 20 px a unit, origin at the
// centre.
inline int Px(float x) { return 100 + static_cast<int>(std::lround(x * 20)); }

// Length of the run of pixels matching `c` through (x, y) along a row or column.
inline int RunLength(const FrameImage& img, int x, int y, Color32 c, bool vertical) {
  if (!Near(img.at(x, y), c)) return 0;
  int n = 1;
  for (int k = 1;; ++k) {
    int xx = vertical ? x : x + k, yy = vertical ? y + k : y;
    if (xx >= img.width || yy >= img.height || !Near(img.at(xx, yy), c)) break;
    ++n;
  }
  for (int k = 1;; ++k) {
    int xx = vertical ? x : x - k, yy = vertical ? y - k : y;
    if (xx < 0 || yy < 0 || !Near(img.at(xx, yy), c)) break;
    ++n;
  }
  return n;
}
