// Frames of N animators, each on an object with three children: two layers,
// five curves (position, rotation, scale, a child's active flag, a field)
// and an event a second, cross-fading every 40 frames. The frame holds
// nothing else, so the time per frame is the animation cost.
//   bench_anim                 animators 10, 100, 1000
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/anim/AnimModule.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {
// Gives the controller text something to act on: Fields publishes fill and Tick by name, and the
// Gauge layer's curve and Walk's event refer to them by those names, so a rename must be made in
// both places.
class Target : public Behaviour {
 public:
  float fill = 0.0f;
  int ticks = 0;
  void Tick() { ++ticks; }
  template <class F>
  static void Fields(F& f) {
    f.Add("fill", &Target::fill);
    f.Method("Tick", &Target::Tick);
  }
};

// Walk and Run both leave on the same Go trigger, so one trigger serves to go either way, with a
// 0.2 s fade. Paths start at the animated object, so Body/Head and Hat must match the children
// that BM_AnimatorFrames creates.
const char* kController = R"({
  "parameters": [{"name": "Go", "type": "Trigger"}],
  "clips": {
    "Walk": {"length": 1, "loop": true, "curves": [
      {"property": "localPosition.x", "interpolation": "Smooth", "keys": [[0, 0], [0.5, 1], [1, 0]]},
      {"path": "Body", "property": "localEulerAngles.z", "keys": [[0, -10], [1, 10]]},
      {"path": "Body/Head", "property": "localScale.y", "keys": [[0, 1], [0.5, 1.2], [1, 1]]},
      {"path": "Hat", "property": "active", "keys": [[0, 1], [0.9, 0]]}],
      "events": [{"time": 0.5, "function": "Tick"}]},
    "Run": {"length": 0.5, "loop": true, "curves": [
      {"property": "localPosition.x", "keys": [[0, 0], [0.5, 2]]},
      {"path": "Body", "property": "localEulerAngles.z", "keys": [[0, 20], [0.5, -20]]}]},
    "Fill": {"length": 2, "loop": true, "curves": [{"component": "Target", "property": "fill", "keys": [[0, 0], [2, 1]]}]}
  },
  "layers": [
    {"states": [
      {"name": "Walk", "clip": "Walk", "transitions": [{"to": "Run", "conditions": [{"parameter": "Go"}], "duration": 0.2}]},
      {"name": "Run", "clip": "Run", "transitions": [{"to": "Walk", "conditions": [{"parameter": "Go"}], "duration": 0.2}]}]},
    {"name": "Gauge", "weight": 0.5, "states": [{"name": "Fill", "clip": "Fill"}]}]
})";

void BM_AnimatorFrames(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  RegisterAnimComponents();
  ComponentRegistry::Register<Target>("Target");
  // Parsed once, outside the timing, and given to every animator.
  auto controller = AnimatorController::Parse(kController, "Bench.controller.json");
  std::vector<Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* go = GameObject::Create("Cat" + std::to_string(i));
    GameObject* body = GameObject::Create("Body", go->transform());
    GameObject::Create("Head", body->transform());
    GameObject::Create("Hat", go->transform());
    go->AddComponent<Target>();
    animators.push_back(go->AddComponent<Animator>());
    animators.back()->SetController(controller);
  }
  // One frame ahead of the timed loop keeps the new objects' first-frame work out of the result.
  engine.RunFrame();
  long frame = 0;
  for (auto _ : state) {
    // The counter is raised before the test, so the first trigger comes on the 40th timed frame
    // and the next on the 80th. Setting the triggers is part of the measured time.
    if (++frame % 40 == 0)
      for (Animator* a : animators) a->SetTrigger("Go");
    engine.RunFrame();
  }
  state.counters["animators"] = static_cast<double>(state.range(0));
  // An item is one animator for one frame: 500 iterations with 100 animators make 50,000 items, so
  // the three sizes can be compared per animator.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorFrames)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
