#pragma once
// A small headless physics world for the play tests: named layers, a test
// vehicle template and helpers for static terrain. One physics step per
// frame (the clock advances 0.02 s, the fixed step), so frames count steps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/play/Cat.h"
#include "game/play/CatBody.h"
#include "game/play/Wheel.h"
#include "tests/play/TestVehicle.h"

namespace play_test {

class PlayWorld : public ::testing::Test {
 protected:
  PlayWorld() {
    content.Write("settings/layers.json", kLayers);
    content.Write("Vehicles/Test.json", kVehicle);
    engine = MakeEngine(content, 0.02);
    Time::SetFixedDeltaTime(0.02f);
    Log::SetEcho(false);
    Log::Clear();
  }
  ~PlayWorld() override { Log::SetEcho(true); }

  // A static box on the "Default" layer, turned by angle degrees.
  GameObject* Box(Vector2 center, Vector2 size, float angle = 0.0f, const std::string& name = "Ground") {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(Vector3(center.x, center.y, 0.0f));
    go->transform()->SetEulerAngles(Vector3(0.0f, 0.0f, angle));
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return go;
  }
  // Flat ground whose top is at y = 0 from x = left to x = right.
  GameObject* Ground(float left = -50.0f, float right = 50.0f, float top = 0.0f) {
    return Box({(left + right) / 2, top - 0.5f}, {right - left, 1.0f});
  }

  Cat* Vehicle(Vector2 at, float angle = 0.0f) {
    auto tmpl = engine->assets().Load<TemplateAsset>("Vehicles/Test");
    EXPECT_NE(tmpl, nullptr) << engine->assets().lastError();
    if (!tmpl) return nullptr;
    GameObject* go = Instantiate(tmpl->root(), Vector3(at.x, at.y, 0.0f), Quaternion::Euler(0.0f, 0.0f, angle));
    templates.push_back(tmpl);
    return go->GetComponent<Cat>();
  }

  void Steps(int n) { engine->RunFrames(n); }
  // Runs steps until pred holds (at most limit); the number run, or -1.
  template <class Pred>
  int StepsUntil(Pred pred, int limit = 500) {
    for (int i = 1; i <= limit; ++i) {
      engine->RunFrame();
      if (pred()) return i;
    }
    return -1;
  }
  // A vehicle put on flat ground and given time to settle on its wheels.
  Cat* Landed(Vector2 at = {0.0f, kRideHeight + 0.05f}) {
    Cat* cat = Vehicle(at);
    if (!cat) return nullptr;
    EXPECT_GT(StepsUntil([&] { return cat->IsOnObject(); }), 0);
    Steps(10);
    return cat;
  }

  static Cat::Path StraightPath(Vector2 to, int samples) {
    Cat::Path p;
    for (int i = 0; i <= samples; ++i) {
      const float f = static_cast<float>(i) / static_cast<float>(samples);
      p.points.emplace_back(to.x * f, to.y * f, 0.0f);
    }
    p.length = CatPath::CalcLength(p.points);
    return p;
  }
  static std::shared_ptr<const Cat::Path> Shared(Cat::Path p) { return std::make_shared<const Cat::Path>(std::move(p)); }

  static std::vector<std::string> LinesStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const LogEntry& e : Log::Recent())
      if (e.text.rfind(prefix, 0) == 0) out.push_back(e.text);
    return out;
  }

  TestContent content;
  std::unique_ptr<Engine> engine;
  std::vector<std::shared_ptr<TemplateAsset>> templates;
};

}  // namespace play_test
