// Input script costs.
//   bench_input --benchmark_filter=...   (build in Release)
// Goal: a frame of a script of 16.8 M single-point moves (the 64 MiB cap)
// costs what a frame of a short script does: its own steps, not a scan of
// every step (under 5 µs a frame; 1 M steps are measured, the cap's 16.8 M
// would take 1 GB to hold).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/input/ScriptInputSource.h"

namespace {
// One move a frame from frame 1, `steps` of them.
std::string Moves(long long steps) {
  std::string text;
  text.reserve(static_cast<size_t>(steps) * 16);
  for (long long f = 1; f <= steps; ++f) text += std::to_string(f) + " move 1 1\n";
  return text;
}

void BM_ScriptFrame(benchmark::State& state) {
  ScriptInputSource script(Moves(state.range(0)), "bench");
  InputPollTime now;
  now.screenSize = {540, 960};
  std::vector<InputEvent> out;
  for (auto _ : state) {
    ++now.frame;
    now.seconds = static_cast<double>(now.frame) / 60.0;
    out.clear();
    script.Poll(now, out);
    benchmark::DoNotOptimize(out.data());
  }
}
// Every measured frame inside the script, so each one puts out its move.
BENCHMARK(BM_ScriptFrame)->Arg(1000)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScriptFrame)->Arg(1 << 20)->Iterations(200000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
