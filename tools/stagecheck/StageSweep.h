#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The simple ways a player might try to win a stage without reading it,
// each tried at 20 start timings over the first 12 seconds and drawn toward
// the goal (mirrored on leftward courses):
//   - one straight stroke toward the goal;
//   - the same straight stroke of 2, 4 or 6 units every 150 frames;
//   - a small arc every 150 frames;
//   - one bridging stroke, then nothing but falls and respawns.
// From stage 4 on none of them may reach the goal.
struct SweepStrategy {
  std::string name;
  enum class Shape { Straight, Arc } shape = Shape::Straight;
  float length = 0.0f;   // straight: its length; arc: its chord
  float bulge = 0.0f;    // arc: how far it bows up
  bool aimAtGoal = false;  // tilted toward the goal's height (else level)
  bool repeat = false;     // drawn again every RepeatFrames
};

struct SweepWin {
  std::string strategy;
  long long firstStrokeFrame = 0;
  long long goalFrame = 0;
  int falls = 0;
};

struct SweepReport {
  int runs = 0;
  std::vector<SweepWin> wins;
  std::string failure;  // the sweep could not be made
};

constexpr long long SweepRepeatFrames = 150;
constexpr int SweepTimings = 20;

const std::vector<SweepStrategy>& SweepStrategies();

// The input script of one strategy: the title tap, then its strokes from
// firstStroke on, in screen percentages for a camera of orthographic size
// cameraSize on a width x height screen; direction +1 rightward, -1 leftward.
std::string SweepScript(const SweepStrategy& s, long long firstStroke, long long lastFrame, int direction,
                        float aimSlope, float cameraSize, int width, int height);

SweepReport SweepStage(const std::filesystem::path& contentRoot, int stage, const std::string& prefabName);
