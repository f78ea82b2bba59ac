#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

// Turns a plan of strokes, sketched in world units from a stage's geometry,
// into a timed input script. Each stroke waits until the vehicle drives on
// the ground past a given x; the planner plays the attempt up to that moment
// to learn the frame and where the vehicle and the camera are, and draws the
// stroke on screen from the vehicle's front. The finished script ends a
// little after the goal. Pointer positions are screen percentages, so a
// script plays the same at any resolution of the same shape.
//
// Plan lines ('#' comments):
//   tap FRAME                          the title tap (default 30)
//   stroke WHEN SHAPE [tail DX DY] [after N]
//     WHEN:  x>=X | x<=X               the front passes X while driving
//            frame>=F                  the first drawable frame from F on
//     SHAPE: to X Y [bulge B]          a curve to world point (X, Y), bowed up by B
//            by DX DY [bulge B]        the same, relative to the front
//            path DX,DY DX,DY ...      a polyline of offsets from the front
//     tail:  a last short segment (sets the vehicle's heading at the end)
//     after: at least N frames after the previous stroke's release
//   margin N                           frames the script runs past the goal (default 90)
struct PlanStroke {
  enum class When { AtLeastX, AtMostX, FromFrame } when = When::AtLeastX;
  float x = 0.0f;
  long long frame = 0;
  bool relative = false;
  Vector2 target;
  float bulge = 0.0f;
  std::vector<Vector2> path;  // offsets, when given
  bool hasTail = false;
  Vector2 tail;
  long long after = 0;
  std::string text;  // the plan line, for the script's comments
};

struct StagePlan {
  long long tapFrame = 30;
  long long margin = 90;
  std::vector<PlanStroke> strokes;
};

// Throws std::runtime_error "<origin>:<line>: <reason>".
StagePlan ParsePlan(const std::string& text, const std::string& origin);

struct PlanResult {
  bool solved = false;
  std::string script;
  std::string report;  // what happened, stroke by stroke
};

PlanResult SolvePlan(const std::filesystem::path& contentRoot, int stage, const std::string& prefabName,
                     const StagePlan& plan);
