// Whole headless attempts without rendering, in one process: every stage's
// recorded solution back to back, as stagecheck plays them. Reports
// simulated seconds (frames at 1/60 s) per wall second. Beside it, the
// start-up of one `stagecheck --run` process (a one-frame run, min and
// median of PATHPAW_BENCH_RUNS processes, default 10), which a test or tool
// that starts one process per attempt pays each time.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tools/stagecheck/StageRun.h"
#include "tools/stagecheck/StageTable.h"

namespace {
using Clock = std::chrono::steady_clock;

std::filesystem::path Content() {
  if (const char* env = std::getenv("PATHPAW_CONTENT_DIR"); env && *env) return env;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "content";
}

int Runs(int fallback) {
  const char* env = std::getenv("PATHPAW_BENCH_RUNS");
  return std::clamp(env ? std::atoi(env) : fallback, 1, 100);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0.0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void BM_SolutionsBackToBack(benchmark::State& state) {
  Log::SetEcho(false);
  const auto content = Content();
  const std::vector<std::string> names = StagePrefabNames(content);
  long long frames = 0;
  int goals = 0, stages = 0;
  double wall = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string script = ReadSolution(content, names[i]);
      if (script.empty()) continue;
      StageRunOptions o;
      o.stage = static_cast<int>(i) + 1;
      o.script = script;
      o.contentRoot = content;
      const auto start = Clock::now();
      const StageRunResult r = RunStage(o);
      wall += std::chrono::duration<double>(Clock::now() - start).count();
      frames += r.frames;
      goals += r.goal ? 1 : 0;
      ++stages;
    }
  }
  const double simulated = static_cast<double>(frames) / 60.0;
  state.counters["stages"] = stages;
  state.counters["goals"] = goals;
  state.counters["simulated_s"] = simulated;
  state.counters["times_real_time"] = wall > 0 ? simulated / wall : 0.0;
  state.counters["ms_per_attempt"] = stages > 0 ? 1000.0 * wall / stages : 0.0;
}
BENCHMARK(BM_SolutionsBackToBack)->Unit(benchmark::kMillisecond)->Iterations(1);

// One process per attempt: `stagecheck --run 1 ... --frames 1` end to end.
void BM_StagecheckRunStartup(benchmark::State& state) {
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  const auto tool = self.parent_path().parent_path() / "tools" / "stagecheck" / "stagecheck";
  const auto content = Content();
  const auto script = content / "Solutions" / "Stage001.txt";
  const std::string cmd = "'" + tool.string() + "' --content '" + content.string() + "' --run 1 --script '" +
                          script.string() + "' --frames 1 >/dev/null 2>&1";
  std::vector<double> ms;
  for (auto _ : state) {
    for (int i = 0, n = Runs(10); i < n; ++i) {
      const auto start = Clock::now();
      const int status = std::system(cmd.c_str());
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      // 1 is "no goal", as a one-frame run must be; anything else is a failure.
      if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        state.SkipWithError("stagecheck --run failed");
        return;
      }
    }
  }
  state.counters["runs"] = static_cast<double>(ms.size());
  state.counters["process_min_ms"] = *std::min_element(ms.begin(), ms.end());
  state.counters["process_median_ms"] = Median(ms);
}
BENCHMARK(BM_StagecheckRunStartup)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same one-frame run inside this process: what an attempt costs to set
// up once the process, the GL-free engine and the content are warm.
void BM_InProcessOneFrameRun(benchmark::State& state) {
  Log::SetEcho(false);
  const auto content = Content();
  const std::string script = ReadSolution(content, "Stage001");
  std::vector<double> ms;
  for (auto _ : state) {
    for (int i = 0, n = Runs(10); i < n; ++i) {
      StageRunOptions o;
      o.script = script;
      o.contentRoot = content;
      o.maxFrames = 1;
      const auto start = Clock::now();
      const StageRunResult r = RunStage(o);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      if (!r.booted) {
        state.SkipWithError(("the run did not boot: " + r.failure).c_str());
        return;
      }
    }
  }
  state.counters["runs"] = static_cast<double>(ms.size());
  state.counters["run_min_ms"] = *std::min_element(ms.begin(), ms.end());
  state.counters["run_median_ms"] = Median(ms);
}
BENCHMARK(BM_InProcessOneFrameRun)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

BENCHMARK_MAIN();
