// The whole game, headless. Run from the build folder (content/ beside the
// executables) or with PATHPAW_CONTENT_DIR set.
//
//   BM_LaunchToTitle     start-up to the first interactive title frame
//   BM_PeakMemory/...    peak resident memory after 600 and after 3,600
//                        frames: a stage 1 attempt at 1080 x 1920 and the
//                        title screen at 540 x 960. Peak memory only grows
//                        within a process, so each run is a child process of
//                        its own; min and median over PATHPAW_BENCH_RUNS runs
//                        (default 5).
//   BM_ReplayFrameTime/N stage N's recorded solution at 1080 x 1920: the
//                        whole frame (logic, drawing and the wait for the
//                        previous frame) over frames 300-900, beside a bare
//                        clear + swap of the same size in the same window;
//                        with the atlas uploads and resets in those frames.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInputSource.h"
#include "engine/platform/SettingsFile.h"
#include "engine/render/GL.h"
#include "engine/render/RenderSystem.h"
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

// A stage's recorded solution without its "quit" line, so the attempt runs
// on (to the result screen) for as many frames as the bench asks.
std::string SolutionScript(int stage) {
  char name[32];
  std::snprintf(name, sizeof name, "Stage%03d.txt", stage);
  std::ifstream in(SettingsFile::DefaultContentRoot() / "Solutions" / name);
  if (!in) return {};
  std::string out, line;
  while (std::getline(in, line)) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string when, action;
    if (words >> when >> action && action == "quit") continue;
    out += line + "\n";
  }
  return out;
}

struct Run {
  std::filesystem::path dir;
  std::unique_ptr<GameHost> host;
  Run(int width, int height, const std::string& script, int stage) : dir(FreshDataDir()) {
    GameHostOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    host = std::make_unique<GameHost>(o);
    if (!script.empty())
      host->engine().GetSystem<InputSystem>()->SetSource(std::make_unique<ScriptInputSource>(script));
    if (stage > 1) GameDataManager::GameData().stage = stage;
    host->Boot();
  }
  ~Run() {
    host.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

double PeakMB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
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

// In a child: one scenario, printing the peak after frame 600 and frame 3600.
int PeakChild(const std::string& scenario) {
  Log::SetEcho(false);
  const bool attempt = scenario == "attempt";
  Run run(attempt ? 1080 : 540, attempt ? 1920 : 960, attempt ? SolutionScript(1) : std::string(), 1);
  double at600 = 0;
  for (int frame = 1; frame <= 3600; ++frame) {
    run.host->RunFrame();
    if (frame == 600) at600 = PeakMB();
  }
  std::printf("%.3f %.3f\n", at600, PeakMB());
  return 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0.0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

int BenchRuns() {
  const char* env = std::getenv("PATHPAW_BENCH_RUNS");
  const int n = env ? std::atoi(env) : 5;
  return std::clamp(n, 1, 50);
}

void BM_PeakMemory(benchmark::State& state, const char* scenario) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<double> at600, at3600;
  for (auto _ : state) {
    for (int i = 0, n = BenchRuns(); i < n; ++i) {
      const std::string cmd = "'" + self + "' --peak-child " + scenario;
      FILE* child = popen(cmd.c_str(), "r");
      double a = 0, b = 0;
      const bool read = child && std::fscanf(child, "%lf %lf", &a, &b) == 2;
      const int status = child ? pclose(child) : -1;
      if (!read || status != 0) {
        state.SkipWithError("a measuring child process failed");
        return;
      }
      at600.push_back(a);
      at3600.push_back(b);
    }
  }
  const double m600 = Median(at600), m3600 = Median(at3600);
  state.counters["runs"] = static_cast<double>(at600.size());
  state.counters["peak600_min_MB"] = *std::min_element(at600.begin(), at600.end());
  state.counters["peak600_median_MB"] = m600;
  state.counters["peak3600_min_MB"] = *std::min_element(at3600.begin(), at3600.end());
  state.counters["peak3600_median_MB"] = m3600;
  state.counters["growth_pct"] = m600 > 0 ? 100.0 * (m3600 - m600) / m600 : 0.0;
}
BENCHMARK_CAPTURE(BM_PeakMemory, attempt_1080x1920, "attempt")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PeakMemory, title_540x960, "title")->Unit(benchmark::kSecond)->Iterations(1);

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time in ms: this thread's, and the whole process's (the rasteriser's
// threads too), which the machine's load changes far less than wall time.
double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Clears and swaps, keeping one frame in flight the way the game's renderer does.
std::vector<double> BareFrames(Window& window, int frames) {
  std::vector<double> times;
  GLsync fence = nullptr;
  const int w = window.drawableWidth(), h = window.drawableHeight();
  for (int i = 0; i < frames; ++i) {
    const auto start = Clock::now();
    if (fence) {
      glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 5'000'000'000ull);
      glDeleteSync(fence);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.3f, 0.5f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window.Swap();
    fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    times.push_back(Ms(Clock::now() - start));
  }
  if (fence) {
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 5'000'000'000ull);
    glDeleteSync(fence);
  }
  return times;
}

void BM_ReplayFrameTime(benchmark::State& state) {
  Log::SetEcho(false);
  const int stage = static_cast<int>(state.range(0));
  const std::string script = SolutionScript(stage);
  if (script.empty()) {
    state.SkipWithError("no recorded solution for the stage");
    return;
  }
  std::vector<double> frames, bare, mainCpu;
  int drawCalls = 0, atlasUploads = 0, atlasResets = 0;
  double processCpu = 0;
  for (auto _ : state) {
    Run run(1080, 1920, script, stage);
    for (int frame = 1; frame < 300; ++frame) run.host->RunFrame();
    const double process0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    for (int frame = 300; frame <= 900; ++frame) {
      const auto start = Clock::now();
      const double cpu0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
      run.host->RunFrame();
      frames.push_back(Ms(Clock::now() - start));
      mainCpu.push_back(CpuMs(CLOCK_THREAD_CPUTIME_ID) - cpu0);
      const RenderStats& rs = run.host->engine().GetSystem<RenderSystem>()->lastFrameStats();
      drawCalls = std::max(drawCalls, rs.drawCalls);
      atlasUploads += rs.atlasUploads;
      atlasResets += rs.atlasResets;
    }
    RenderSystem& render = *run.host->engine().GetSystem<RenderSystem>();
    render.WaitForPreviousFrame();
    processCpu = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - process0) / static_cast<double>(frames.size());
    bare = BareFrames(render.window(), 601);
    state.SetIterationTime(std::accumulate(frames.begin(), frames.end(), 0.0) / 1000.0);
  }
  const double median = Median(frames), bareMedian = Median(bare);
  state.counters["frame_median_ms"] = median;
  state.counters["frame_min_ms"] = *std::min_element(frames.begin(), frames.end());
  state.counters["bare_median_ms"] = bareMedian;
  state.counters["ratio_to_bare"] = bareMedian > 0 ? median / bareMedian : 0.0;
  state.counters["max_draw_calls"] = drawCalls;
  state.counters["main_cpu_median_ms"] = Median(mainCpu);
  // All threads' CPU a measured frame, on average: mostly the rasteriser's.
  state.counters["process_cpu_ms"] = processCpu;
  // Images copied into the atlas over the measured frames (a steady frame copies none).
  state.counters["atlas_uploads"] = atlasUploads;
  state.counters["atlas_resets"] = atlasResets;
}
BENCHMARK(BM_ReplayFrameTime)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (argc == 3 && std::strcmp(argv[1], "--peak-child") == 0) return PeakChild(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
