// The skin list dialog headless at 540 x 960 on the real content: how long
// opening it takes (the show request to the first frame drawn with its page
// in place; of it, the frame that loads the dialog's scene and the time spent
// waiting for the GPU), and how many heap allocations a frame makes while it
// sits open and idle, against the title alone (with the frame's atlas
// uploads and resets and its draw calls). The opens after the first find the
// dialog's images and shaders kept by the asset catalog (its retained bytes
// are reported). Run from the build folder or with PATHPAW_CONTENT_DIR set.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "app/GameHost.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Reachability.h"
#include "game/data/GameData.h"
#include "game/data/GameDataManager.h"
#include "game/play/GameManager.h"
#include "game/shell/BackButtonManager.h"
#include "game/shell/DialogManager.h"
#include "game/skins/SkinListDialogManager.h"
#include "tests/support/AllocationCounter.h"

namespace {
struct Game {
  std::filesystem::path dir;
  std::unique_ptr<GameHost> host;

  Game() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pathpaw-bench-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    setenv("PATHPAW_DATA_DIR", dir.c_str(), 1);
    GameDataManager::Unload();
    DialogManager::ResetAll();
    GameData& d = GameDataManager::GameData();
    d.stage = 8;
    for (int id : {1, 2, 3}) d.AddSkin(id);
    d.skinId = 2;
    GameDataManager::SaveGameData();
    GameDataManager::Unload();
    // No time-server requests: their attempts begin on the real clock (every
    // 3 s at first, each a new worker), so they would land in a measured
    // window by chance. Nothing drawn depends on the outcome.
    Reachability::SetOverride(false);
    GameHostOptions o;
    o.headless = true;
    host = std::make_unique<GameHost>(o);
    host->Boot();
    for (int i = 0; i < 60; ++i) host->RunFrame();  // the title, the fade over
  }
  ~Game() {
    host.reset();
    Reachability::SetOverride(std::nullopt);
    std::filesystem::remove_all(dir);
  }
  static SkinListDialogManager* Dialog() { return FindObjectOfType<SkinListDialogManager>(); }
  // Requests the dialog and runs frames until it stands on its page.
  struct Opening {
    int frames = 0;
    double wallMs = 0;
    double loadFrameMs = 0;  // the frame in which the dialog's scene loads
    double gpuWaitMs = 0;    // of all its frames: waiting for the previous frame's drawing
  };
  Opening Open() {
    using Clock = std::chrono::steady_clock;
    RenderSystem& render = *RenderSystem::Current();
    Opening o;
    auto frame = [&] {
      const auto start = Clock::now();
      host->RunFrame();
      ++o.frames;
      o.gpuWaitMs += render.lastFenceWaitSeconds() * 1000.0;
      return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    const auto start = Clock::now();
    SkinListDialogManager::ShowDialog([] {});
    while (!Dialog() && o.frames < 20) {
      const double ms = frame();
      if (Dialog()) o.loadFrameMs = ms;
    }
    frame();  // the page jump waits one frame
    frame();  // and the frame that draws it
    o.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return o;
  }
  void Close() {
    if (BackButtonManager* b = BackButtonManager::Instance()) b->PopAction();
    for (int i = 0; i < 10 && Dialog(); ++i) host->RunFrame();
    host->RunFrame();
  }
};

void BM_OpenSkinList(benchmark::State& state) {
  Log::SetEcho(false);
  Game g;
  Game::Opening last;
  double loadMs = 0, waitMs = 0, quickest = 0;
  for (auto _ : state) {
    last = g.Open();
    quickest = quickest == 0 ? last.wallMs : std::min(quickest, last.wallMs);
    loadMs += last.loadFrameMs;
    waitMs += last.gpuWaitMs;
    state.PauseTiming();
    g.Close();
    state.ResumeTiming();
  }
  state.counters["frames"] = last.frames;
  // The quickest open: the nearest to an idle machine on a shared one.
  state.counters["min_ms"] = quickest;
  state.counters["load_frame_ms"] = loadMs / static_cast<double>(state.iterations());
  state.counters["gpu_wait_ms"] = waitMs / static_cast<double>(state.iterations());
  // What the catalog keeps of the closed dialog (and anything else released).
  state.counters["retained_kib"] = static_cast<double>(g.host->engine().assets().retainedBytes()) / 1024.0;
  state.counters["retained_assets"] = g.host->engine().assets().retainedCount();
}
BENCHMARK(BM_OpenSkinList)->Unit(benchmark::kMillisecond)->Iterations(10);

// Heap allocations per frame: the title alone (0), with the dialog open and
// its opening animation over (1), and the same without the preview camera (2).
void BM_IdleAllocationsPerFrame(benchmark::State& state) {
  Log::SetEcho(false);
  Game g;
  const bool withDialog = state.range(0) != 0;
  // Three more seconds on the game's clock: the banner and the rewarded video
  // load (a second each) and show, so what follows is the steady state.
  for (int i = 0; i < 180; ++i) g.host->RunFrame();
  if (withDialog) {
    g.Open();
    for (int i = 0; i < 60; ++i) g.host->RunFrame();
    if (state.range(0) == 2)
      for (Camera* c : FindObjectsOfType<Camera>())
        if (c->targetTexture) c->gameObject()->SetActive(false);
    g.host->RunFrame();
  }
  constexpr int Frames = 120;
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = AllocationCount();
    for (int i = 0; i < Frames; ++i) g.host->RunFrame();
    allocations = AllocationCount() - before;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / Frames;
  const RenderStats& rs = RenderSystem::Current()->lastFrameStats();
  state.counters["atlas_uploads"] = rs.atlasUploads;
  state.counters["atlas_resets"] = rs.atlasResets;
  state.counters["draw_calls"] = rs.drawCalls;
}
BENCHMARK(BM_IdleAllocationsPerFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
BENCHMARK_MAIN();
