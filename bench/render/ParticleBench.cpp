// Particles at 1080 x 1920, headless: 8 looping systems of 250 live
// particles each (2,000 in all; soft dots, colour and size over lifetime,
// gravity, world space, one on a moving emitter), updated and drawn once a
// frame, against the same frame with the systems switched off. Reports the
// frame's time on the calling thread's CPU (the GL driver's own threads are
// not counted) and in real time, and the heap allocations a frame makes
// once the systems are warm.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/AllocationCounter.h"

namespace {
constexpr int W = 1080, H = 1920, Systems = 8, PerSystem = 250;

struct Scene {
  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
  std::vector<ParticleSystem*> systems;
  Transform* mover = nullptr;
  long long frame = 0;

  Scene() {
    engine = std::make_unique<Engine>();
    RegisterRenderComponents();
    WindowOptions o;
    o.width = W;
    o.height = H;
    o.headless = true;
    render = &engine->AddSystem<RenderSystem>(o);
    GameObject* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    Camera* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 9.6f;
    cam->backgroundColor = Color(0.55f, 0.8f, 0.95f, 1);
    for (int i = 0; i < Systems; ++i) {
      GameObject* go = GameObject::Create("Fx");
      go->transform()->SetPosition({-4.0f + 8.0f * static_cast<float>(i % 4) / 3.0f, -5.0f + 10.0f * (i / 4), 0});
      auto* ps = go->AddComponent<ParticleSystem>();
      ps->simulationSpace = ParticleSystemSimulationSpace::World;
      ps->duration = 1.0f;
      ps->startLifetime = 2.0f;
      ps->rateOverTime = PerSystem / 2.0f;  // lifetime 2 s: 250 live once warm
      ps->maxParticles = PerSystem;
      ps->startSpeed = MinMaxCurve::Between(0.5f, 2.5f);
      ps->startSize = MinMaxCurve::Between(0.2f, 0.5f);
      ps->startColor.min = Color(1, 0.6f, 0.3f, 1);
      ps->startColor.max = Color(1, 1, 0.6f, 1);
      ps->startColor.random = true;
      ps->gravityModifier = 0.1f;
      ps->shape.shapeType = ParticleShapeType::Circle;
      ps->shape.radius = 0.5f;
      ps->colorOverLifetime.alphaKeys = {{1.0f, 0.0f}, {0.0f, 1.0f}};
      ps->sizeOverLifetime = AnimationCurve::Linear(0, 0.5f, 1, 1.0f);
      ps->randomSeed = 17u + static_cast<uint32_t>(i);
      systems.push_back(ps);
    }
    mover = systems[0]->transform();
    Frames(180);  // warm: every system at its cap, buffers grown
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Frame() {
    ++frame;
    mover->SetPosition({-4.0f + 0.5f * static_cast<float>(frame % 120) / 60.0f, -5.0f, 0});
    engine->RunFrame();
  }
  // 0: none, 1: all eight systems, 2: only the first.
  void SetOn(int mode) {
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->gameObject()->SetActive(mode == 1 || (mode == 2 && i == 0));
    if (mode != 0) Frames(180);  // re-enabled systems start over: let them fill again
  }
  int Live() const {
    int n = 0;
    for (const ParticleSystem* ps : systems)
      if (ps->isActiveAndEnabled()) n += ps->particleCount();
    return n;
  }
};

Scene& TheScene() {
  static Scene s;
  return s;
}

// Frames until the benchmark stops, with the calling thread's page faults
// a frame (memory the driver gave back and takes again).
void RunFrames(benchmark::State& state, Scene& s) {
  rusage r0{}, r1{};
  getrusage(RUSAGE_THREAD, &r0);
  long long frames = 0;
  for (auto _ : state) {
    s.Frame();
    ++frames;
  }
  getrusage(RUSAGE_THREAD, &r1);
  state.counters["page_faults_per_frame"] =
      frames ? static_cast<double>(r1.ru_minflt - r0.ru_minflt) / static_cast<double>(frames) : 0.0;
  state.counters["live_particles"] = s.Live();
  state.counters["draw_calls"] = s.render->lastFrameStats().drawCalls;
  state.counters["points"] = s.render->lastFrameStats().points;
}

// Arg 0: the systems off (an empty frame); arg 1: 2,000 live particles.
void BM_ParticleFrame(benchmark::State& state) {
  Scene& s = TheScene();
  s.SetOn(static_cast<int>(state.range(0)));
  RunFrames(state, s);
}
BENCHMARK(BM_ParticleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The 2,000 particles drawn as quads through the 2D batch (four vertices and
// two triangles each) instead of point sprites, for comparison.
void BM_ParticleFrameQuads(benchmark::State& state) {
  Scene& s = TheScene();
  s.SetOn(1);
  ParticleSystem::SetPointSpritesEnabled(false);
  RunFrames(state, s);
  ParticleSystem::SetPointSpritesEnabled(true);
}
BENCHMARK(BM_ParticleFrameQuads)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Heap allocations per frame: arg 0 the empty frame, arg 1 with the eight
// systems warm, arg 2 with one of them.
void BM_ParticleAllocationsPerFrame(benchmark::State& state) {
  Scene& s = TheScene();
  s.SetOn(static_cast<int>(state.range(0)));
  constexpr int Frames = 240;
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = AllocationCount();
    s.Frames(Frames);
    allocations = AllocationCount() - before;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / Frames;
  state.counters["live_particles"] = s.Live();
}
BENCHMARK(BM_ParticleAllocationsPerFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
// The particle code's own share of a frame: the 2,000 particles simulated
// and turned into quads, without the batch, the upload or the GL driver.
void BM_ParticleSimulateAndBuild(benchmark::State& state) {
  Scene& s = TheScene();
  s.SetOn(1);
  size_t vertices = 0;
  for (auto _ : state) {
    vertices = 0;
    for (ParticleSystem* ps : s.systems) {
      ps->Simulate(1.0f / 60.0f);
      vertices += ps->BuildVertices().size();
    }
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_ParticleSimulateAndBuild)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
}  // namespace

BENCHMARK_MAIN();
