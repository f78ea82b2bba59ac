// Start-up to the first interactive title frame, and the peak memory of a
// headless attempt at 1080 x 1920. Run from the build folder (content/ beside
// the executables) or with PATHPAW_CONTENT_DIR set.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/GameHost.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInputSource.h"
#include "game/data/GameDataManager.h"
#include "game/play/GameManager.h"

namespace {
std::filesystem::path FreshDataDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "pathpaw-bench-XXXXXX").string();
  std::filesystem::path dir = mkdtemp(tmpl.data());
  setenv("PATHPAW_DATA_DIR", dir.c_str(), 1);
  GameDataManager::Unload();
  return dir;
}

bool InTitle() {
  GameManager* gm = FindObjectOfType<GameManager>();
  return gm && gm->gameState() == GameState::Title;
}

// From nothing to a drawn title frame that takes taps: engine, window and GL,
// the persistent object, Main, the stage and the vehicle.
void BM_LaunchToTitle(benchmark::State& state) {
  Log::SetEcho(false);
  for (auto _ : state) {
    auto dir = FreshDataDir();
    GameHostOptions o;
    o.headless = true;
    auto host = std::make_unique<GameHost>(o);
    host->Boot();
    int frames = 0;
    while (!InTitle() && frames < 10) {
      host->RunFrame();
      ++frames;
    }
    host->RunFrame();  // the first frame drawn in the title state
    state.PauseTiming();
    host.reset();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LaunchToTitle)->Unit(benchmark::kMillisecond)->Iterations(5);

// One attempt of stage 1 with a stroke, at phone resolution; reports the
// process's peak resident memory.
void BM_AttemptPeakMemory(benchmark::State& state) {
  Log::SetEcho(false);
  for (auto _ : state) {
    auto dir = FreshDataDir();
    GameHostOptions o;
    o.headless = true;
    o.width = 1080;
    o.height = 1920;
    auto host = std::make_unique<GameHost>(o);
    host->engine().GetSystem<InputSystem>()->SetSource(std::make_unique<ScriptInputSource>(
        "20 tap 50% 50%\n80 drag 400 800 460 860 520 920 580 960 640 980 700 990 760 990 820 980\n"));
    host->Boot();
    for (int i = 0; i < 600; ++i) host->RunFrame();
    host.reset();
    std::filesystem::remove_all(dir);
  }
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["peak_MB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_AttemptPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

BENCHMARK_MAIN();
