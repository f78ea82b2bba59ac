// Frame loop and Instantiate costs of the engine core.
//   bench_core --benchmark_filter=...   (build in Release)
// Goals: an empty frame over 1,000 objects with 3 components each under
// 100 µs; Instantiate of a 20-object template under 50 µs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"

namespace {

// Takes part in no per-frame moment: the loop should not pay for it.
class Idle : public Behaviour {
 public:
  float value = 1.0f;
  template <class F>
  static void Fields(F& f) {
    f.Add("value", &Idle::value);
  }
};

// Takes part in every per-frame moment with (nearly) nothing to do.
class Ticking : public Behaviour {
 public:
  int n = 0;
  void FixedUpdate() override { benchmark::DoNotOptimize(++n); }
  void Update() override { benchmark::DoNotOptimize(++n); }
  void LateUpdate() override { benchmark::DoNotOptimize(++n); }
};

template <class C>
void Populate(int objects) {
  for (int i = 0; i < objects; ++i) {
    GameObject* go = GameObject::Create("Object" + std::to_string(i));
    for (int c = 0; c < 3; ++c) go->AddComponent<C>();
  }
}

template <class C>
void BM_EmptyFrame(benchmark::State& state) {
  Log::SetEcho(false);
  Engine e;
  Populate<C>(static_cast<int>(state.range(0)));
  e.RunFrame();  // Start of everything
  for (auto _ : state) e.RunFrame();
  state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_EmptyFrame<Idle>)->Name("EmptyFrame/IdleComponents")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyFrame<Ticking>)->Name("EmptyFrame/TickingComponents")->Arg(1000)->Unit(benchmark::kMicrosecond);

// A throwaway content root with one template of 20 objects (a root, four
// branches, fifteen leaves), each with a transform and two components.
class TemplateContent {
 public:
  TemplateContent() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pathpaw-bench-XXXXXX").string();
    root_ = mkdtemp(tmpl.data());
    const std::string comps = R"("components": [{"type": "Idle", "value": 2}, {"type": "Ticking"}])";
    // Built with append only: GCC 12 reports a false -Wrestrict on chained operator+.
    std::string doc = R"({"name": "Tree", "transform": {"position": [1, 2]}, )";
    doc.append(comps).append(R"(, "children": [)");
    for (int b = 0; b < 4; ++b) {
      if (b) doc.append(",");
      doc.append(R"({"name": "Branch)").append(std::to_string(b)).append(R"(", )").append(comps);
      doc.append(R"(, "children": [)");
      for (int l = 0; l < (b < 3 ? 4 : 3); ++l) {
        if (l) doc.append(",");
        doc.append(R"({"name": "Leaf)").append(std::to_string(l));
        doc.append(R"(", "transform": {"position": [0.5, 0]}, )").append(comps).append("}");
      }
      doc.append("]}");
    }
    doc += "]}";
    std::ofstream(root_ / "Tree.json") << doc;
  }
  ~TemplateContent() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

int CountObjects(const GameObject* go) {
  int n = 1;
  for (const auto& c : go->children()) n += CountObjects(c.get());
  return n;
}

void BM_Instantiate(benchmark::State& state) {
  Log::SetEcho(false);
  TemplateContent content;
  Engine e{EngineOptions{content.root(), nullptr}};
  ComponentRegistry::Register<Idle>("Idle");
  ComponentRegistry::Register<Ticking>("Ticking");
  auto tree = e.assets().Load<TemplateAsset>("Tree");
  if (!tree || !tree->root() || CountObjects(tree->root()) != 20) {
    state.SkipWithError("template did not load as 20 objects");
    return;
  }
  std::vector<GameObject*> copies;
  copies.reserve(256);
  for (auto _ : state) {
    copies.push_back(Instantiate(tree->root()));
    if (copies.size() == copies.capacity()) {
      state.PauseTiming();
      for (GameObject* c : copies) Object::DestroyImmediate(c);
      copies.clear();
      state.ResumeTiming();
    }
  }
  state.counters["objects"] = 20;
}
BENCHMARK(BM_Instantiate)->Name("Instantiate/Template20")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
