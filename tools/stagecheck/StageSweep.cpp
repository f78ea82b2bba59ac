/*
 * Plays one stage many times with generated input, once for each pair of strategy and start time,
 * and records the tries that reach the goal. A short look at the stage comes first, because its
 * camera size, direction and slope are needed to turn a strategy's world-unit shape into a script
 * of screen percentages. Each script is then run on its own, so no try depends on another. A try
 * that reports a failure ends the sweep early, and the wins found until then stay in the report.
 */
#include "tools/stagecheck/StageSweep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/Camera.h"
#include "game/play/GameManager.h"
#include "game/play/Stage.h"
#include "tools/stagecheck/StageRun.h"
#include "tools/stagecheck/StageTable.h"
#include "tools/stagecheck/ScriptText.h"

namespace {
constexpr long long TapFrame = 30;
// Has to stay above TapFrame so the title tap comes before any stroke. The last of the 20 timings
// is 40 + 19 * 36 = 724.
constexpr long long FirstTiming = 40;
constexpr long long TimingStep = 36;     // 20 timings over the first 12 s
using ScriptText::Spacing;
constexpr long long StallFrames = 600;   // no new progress for this long: the try is over
constexpr int Width = 540, Height = 960;

using ScriptText::Percent;

// Offsets from the stroke's first point, world units, rightward.
std::vector<std::pair<float, float>> Shape(const SweepStrategy& s, float slope) {
  std::vector<std::pair<float, float>> pts;
  if (s.shape == SweepStrategy::Shape::Straight) {
    // Length is measured along the tilted line: 7 units at slope 0.6 give dx of about 6.0 and a
    // rise of about 3.6.
    const float dx = s.length / std::sqrt(1.0f + slope * slope);
    const int n = std::max(2, static_cast<int>(std::ceil(s.length / Spacing)));
    for (int i = 0; i <= n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n);
      pts.emplace_back(dx * t, dx * slope * t);
    }
  } else {
    // Chord plus twice the bulge is never less than the curve's length, so the points average no
    // more than Spacing apart.
    const int n = std::max(4, static_cast<int>(std::ceil((s.length + 2.0f * s.bulge) / Spacing)));
    for (int i = 0; i <= n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n);
      // A parabola that is 0 at both ends and peaks at the bulge: with 1.5 it gives 1.125 at t =
      // 0.25 and 1.5 at t = 0.5.
      pts.emplace_back(s.length * t, 4.0f * s.bulge * t * (1.0f - t));
    }
  }
  return pts;
}
}  // namespace

const std::vector<SweepStrategy>& SweepStrategies() {
  using S = SweepStrategy::Shape;
  static const std::vector<SweepStrategy> all{
      {"one straight stroke toward the goal", S::Straight, 7.0f, 0.0f, true, false},
      {"straight stroke of 2 every 150 frames", S::Straight, 2.0f, 0.0f, false, true},
      {"straight stroke of 4 every 150 frames", S::Straight, 4.0f, 0.0f, false, true},
      {"straight stroke of 6 every 150 frames", S::Straight, 6.0f, 0.0f, false, true},
      {"small arc every 150 frames", S::Arc, 3.0f, 1.0f, false, true},
      {"one bridging stroke, then falls", S::Arc, 7.0f, 1.5f, false, false},
  };
  return all;
}

std::string SweepScript(const SweepStrategy& s, long long firstStroke, long long lastFrame, int direction,
                        float aimSlope, float cameraSize, int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The orthographic size is half the view's height, so 960 pixels at size 9.6 make 50 pixels per
  // unit.
  const float pxPerUnit = h / (2.0f * cameraSize);
  const auto shape = Shape(s, s.aimAtGoal ? aimSlope : 0.0f);
  // Started clear of the header, on the side the stroke leaves from.
  const float x0 = direction > 0 ? 0.12f * w : 0.88f * w, y0 = 0.35f * h;
  std::string line;
  for (const auto& [dx, dy] : shape)
    line += " " + Percent(x0 + static_cast<float>(direction) * dx * pxPerUnit, w) + " " + Percent(y0 + dy * pxPerUnit, h);
  std::string script = std::to_string(TapFrame) + " tap 50% 40%\n";
  // From 40 to 1800 a repeating strategy draws 12 strokes, the last at 1690.
  for (long long f = firstStroke; f < lastFrame; f += SweepRepeatFrames) {
    script += std::to_string(f) + " drag" + line + "\n";
    if (!s.repeat) break;
  }
  script += std::to_string(lastFrame) + " quit\n";
  return script;
}

SweepReport SweepStage(const std::filesystem::path& content, int stage, const std::string& prefabName) {
  SweepReport report;
  // The camera's size and the course's direction, from a short look at the stage.
  float cameraSize = 9.6f;
  int direction = 1;
  float slope = 0.0f;
  {
    StageRunOptions o;
    o.stage = stage;
    o.contentRoot = content;
    o.script = "5 quit\n";
    o.width = Width;
    o.height = Height;
    o.observe = [&](long long, GameManager& gm) {
      if (Camera* cam = gm.drawCamera.Get()) cameraSize = cam->orthographicSize;
      if (Stage* st = gm.stage()) {
        const Vector3 a = st->CarStartPosition(), b = st->GoalPosition();
        direction = a.x < b.x ? 1 : -1;
        // The run is unsigned, so the slope means rise per unit travelled in either direction;
        // mirroring is left to the direction alone.
        const float run = std::fabs(b.x - a.x);
        slope = run > 0.0f ? std::clamp((b.y - a.y) / run, -0.6f, 0.6f) : 0.0f;
      }
    };
    const StageRunResult r = RunStage(o);
    if (!r.booted) {
      report.failure = r.failure;
      return report;
    }
  }
  // As long as the recorded solution takes and then half again, at least 30 s.
  const long long solution = ScriptQuitFrame(ReadSolution(content, prefabName));
  // A solution of 1000 frames gets 1800, one of 2400 gets 3600.
  const long long limit = std::max<long long>(1800, solution + solution / 2);

  for (const SweepStrategy& s : SweepStrategies()) {
    for (int k = 0; k < SweepTimings; ++k) {
      const long long first = FirstTiming + TimingStep * k;
      StageRunOptions o;
      o.stage = stage;
      o.contentRoot = content;
      o.width = Width;
      o.height = Height;
      o.script = SweepScript(s, first, limit, direction, slope, cameraSize, Width, Height);
      o.scriptOrigin = s.name;
      o.maxFrames = limit;
      o.stallFrames = StallFrames;
      // Tied to the first stroke because a start at 724 lies beyond the 600 stall frames.
      o.stallAfter = first;
      const StageRunResult r = RunStage(o);
      ++report.runs;
      if (!r.failure.empty()) {
        report.failure = s.name + ": " + r.failure;
        return report;
      }
      if (r.goal) report.wins.push_back({s.name, first, r.goalFrame, r.falls});
    }
  }
  return report;
}
