// One physics step of a path move on a 200-point path: the vehicle's own
// per-step work (split, spline, kinematic targets) and a whole engine frame
// holding that step (Box2D included) in a small world.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/play/Cat.h"
#include "game/play/CatPath.h"
#include "tests/play/TestVehicle.h"

namespace {
// 200 points, 0.1 apart: a gentle wave 19.9 units long, as a stroke of the
// default 20-unit maximum gives.
Cat::Path WavePath() {
  Cat::Path p;
  Vector3 at;
  for (int i = 0; i < 200; ++i) {
    p.points.push_back(at);
    const float a = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
    at += Vector3(0.1f * std::cos(a), 0.1f * std::sin(a), 0.0f);
  }
  p.length = CatPath::CalcLength(p.points);
  return p;
}

// Split and spline of one step, at a cut that moves along the path.
void BM_PathStepGeometry(benchmark::State& state) {
  const Cat::Path path = WavePath();
  std::vector<Vector3> head, tail, line;
  const CatPath::SplineEnds ends{{1, 0, 0}, {1, 0, 0}, {3, 2, 0}};
  float t = 0.0f;
  for (auto _ : state) {
    CatPath::Split(path.points.data(), 200, path.length, t, {1, 0, 0}, head, tail);
    auto pose = CatPath::UpdateSpline(head, ends, 0.1f, line);
    benchmark::DoNotOptimize(pose);
    t += 0.01f;
    if (t > 1.0f) t = 0.0f;
  }
}
BENCHMARK(BM_PathStepGeometry);

// A whole frame with one physics step while the vehicle stretches along
// (and contracts over) the 200-point path: the routine's step, the line
// written, Box2D stepped, transforms synced, contacts delivered.
void BM_PathMovePhysicsStep(benchmark::State& state) {
  TestContent content;
  content.Write("settings/layers.json", play_test::kLayers);
  content.Write("Vehicles/Test.json", play_test::kVehicle);
  auto engine = play_test::MakeEngine(content, 0.02);
  Time::SetFixedDeltaTime(0.02f);
  Log::SetEcho(false);
  GameObject* ground = GameObject::Create("Ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider2D>()->SetSize({400, 1});
  auto tmpl = engine->assets().Load<TemplateAsset>("Vehicles/Test");
  Cat* cat = Instantiate(tmpl->root()->GetComponent<Cat>(), Vector3(0, 0.55f, 0), Quaternion::identity());
  engine->RunFrames(30);
  cat->BeginMove();
  const auto path = std::make_shared<const Cat::Path>(WavePath());
  for (auto _ : state) {
    if (cat->state != CarState::Lengthen && cat->state != CarState::Shorten) {
      state.PauseTiming();
      cat->BeginDrawMove(path, nullptr, false);
      state.ResumeTiming();
    }
    engine->RunFrame();
  }
  Log::SetEcho(true);
}
BENCHMARK(BM_PathMovePhysicsStep);
}  // namespace

BENCHMARK_MAIN();
