#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "game/play/DrawPositionData.h"

using Velta::Utilities::Draw::DrawPositionData;

namespace {
// A 20-unit stroke as a finger gives it: a gentle arc, one position every
// 0.05 units (two per sample at 0.1 spacing).
std::vector<Vector3> FingerPath() {
  std::vector<Vector3> pts;
  const int n = 400;
  for (int i = 0; i <= n; ++i) {
    const float s = 20.0f * static_cast<float>(i) / n;
    pts.push_back({s, 2.0f * std::sin(s * 0.3f), 0.0f});
  }
  return pts;
}
}  // namespace

// One whole stroke on a fresh object, as the game records it: begin, feed
// every finger position, end, move to the origin.
static void BM_DrawingStroke(benchmark::State& state) {
  const std::vector<Vector3> finger = FingerPath();
  int samples = 0;
  for (auto _ : state) {
    DrawPositionData d;
    d.Initialize(0.1f);
    d.BeginDraw(finger[0]);
    for (size_t i = 1; i < finger.size(); ++i) d.Drawing(finger[i]);
    d.EndDraw();
    d.MoveShiftZeroOrigin(0);
    samples = d.GetPositionCount(0);
    benchmark::DoNotOptimize(d.GetPositions(0).data());
  }
  state.counters["points"] = samples;
}
BENCHMARK(BM_DrawingStroke)->Unit(benchmark::kMicrosecond);

static void BM_GetLength200(benchmark::State& state) {
  DrawPositionData d;
  d.Initialize(0.1f);
  d.BeginDraw({0, 0, 0});
  for (int i = 1; i <= 198; ++i) d.DrawingSimple({i * 0.1f, std::sin(i * 0.1f), 0.0f});
  d.EndDraw();
  state.counters["points"] = d.GetPositionCount(0);
  for (auto _ : state) benchmark::DoNotOptimize(d.GetLength(0));
}
BENCHMARK(BM_GetLength200)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
