// The skin list dialog headless at 540 x 960 on the real content: how long
// opening it takes (the show request to the first frame drawn with its page
// in place), and how many heap allocations a frame makes while it sits open
// and idle, against the title alone. Run from the build folder or with
// PATHPAW_CONTENT_DIR set.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "app/GameHost.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/Log.h"
#include "game/data/GameData.h"
#include "game/data/GameDataManager.h"
#include "game/play/GameManager.h"
#include "game/shell/BackButtonManager.h"
#include "game/shell/DialogManager.h"
#include "game/skins/SkinListDialogManager.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// Counts every allocation of the process; the pairs below are malloc and free,
// which GCC cannot see match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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
    GameHostOptions o;
    o.headless = true;
    host = std::make_unique<GameHost>(o);
    host->Boot();
    for (int i = 0; i < 60; ++i) host->RunFrame();  // the title, the fade over
  }
  ~Game() {
    host.reset();
    std::filesystem::remove_all(dir);
  }
  static SkinListDialogManager* Dialog() { return FindObjectOfType<SkinListDialogManager>(); }
  // Requests the dialog and runs frames until it stands on its page; the frame count.
  int Open() {
    SkinListDialogManager::ShowDialog([] {});
    int frames = 0;
    while (!Dialog() && frames < 20) {
      host->RunFrame();
      ++frames;
    }
    host->RunFrame();  // the page jump waits one frame
    host->RunFrame();  // and the frame that draws it
    return frames + 2;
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
  int frames = 0;
  for (auto _ : state) {
    frames = g.Open();
    state.PauseTiming();
    g.Close();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_OpenSkinList)->Unit(benchmark::kMillisecond)->Iterations(10);

// Heap allocations per frame: the title alone (0), with the dialog open and
// its opening animation over (1), and the same without the preview camera (2).
void BM_IdleAllocationsPerFrame(benchmark::State& state) {
  Log::SetEcho(false);
  Game g;
  const bool withDialog = state.range(0) != 0;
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
    const long long before = g_allocations.load();
    for (int i = 0; i < Frames; ++i) g.host->RunFrame();
    allocations = g_allocations.load() - before;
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
