#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// One headless attempt at a stage with the whole game (the main scene, the
// game flow, the real stage and vehicle templates) driven by an input
// script under the manual 1/60 s clock, so every run of the same script
// plays out the same. Rendering is off unless screenshots are asked for.
class GameManager;

struct StageRunOptions {
  int stage = 1;                       // the saved stage number the attempt plays
  int skinId = 1;
  std::string script;                  // input script text (ScriptInputSource format)
  std::string scriptOrigin = "input script";
  long long maxFrames = 0;             // 0: the script's "quit" frame, else 3600
  std::filesystem::path contentRoot;   // empty: PATHPAW_CONTENT_DIR
  std::filesystem::path dataDir;       // the saved data's folder; empty: a fresh one of the run's own
  bool stopAtGoal = true;              // end the run at the goal (else at the limit)
  long long stallFrames = 0;           // >0: end the run when progress has not grown for this long
  long long stallAfter = 0;            // ... counted from this frame at the earliest
  // Rendered frames written as PNG files: (frame number, file).
  std::vector<std::pair<long long, std::filesystem::path>> screenshots;
  int width = 540;                     // the screen, rendered or not
  int height = 960;
  // Called after every frame with the frame number and the game flow.
  std::function<void(long long, GameManager&)> observe;
};

struct StageRunResult {
  bool booted = false;
  std::string stageName;               // the stage object's name, e.g. "Stage003(Clone)"
  bool goal = false;
  long long goalFrame = 0;             // the frame in which the game entered Goal
  long long frames = 0;                // frames run
  int falls = 0;                       // entries into Respawn
  bool failed = false;                 // a hazard ended the attempt (the run stops there)
  int strokes = 0;                     // path moves the vehicle started
  float furthestProgress = 0.0f;       // along start -> goal, 1 at the goal
  std::vector<std::string> errors;     // error lines the game logged
  std::string failure;                 // why the run could not be made
};

// The frame of the script's "quit" line, or 0 without one.
long long ScriptQuitFrame(const std::string& script);
// The frames a run plays: maxFrames, else the script's quit frame, else 3600.
long long FrameLimit(const StageRunOptions& options);

StageRunResult RunStage(const StageRunOptions& options);
