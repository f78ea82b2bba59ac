/*
 * Finds the moment and the place of each planned stroke by playing the stage over and over. For
 * each stroke SolvePlan plays the script built so far from the first frame, takes the first
 * recorded frame that meets the stroke's condition, lays the curve out from the vehicle's front
 * there and adds it as a drag line. This rests on runs being repeatable: the next replay has to
 * reach that frame in the same state. A last play looks for the goal and sets the quit frame.
 */
#include "tools/stagecheck/StagePlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/play/Cat.h"
#include "game/play/GameManager.h"
#include "tools/stagecheck/StageRun.h"
#include "tools/stagecheck/ScriptText.h"

namespace {
// Where strokes may be drawn: inside the draw area, clear of the header.
constexpr float MinX = 0.03f, MaxX = 0.97f, MinY = 0.05f, MaxY = 0.78f;
using ScriptText::Spacing;
// In world units. A longer stroke is still written to the script; the report only warns about it.
constexpr float MaxLength = 19.5f;
constexpr long long Horizon = 2400;  // frames looked ahead for a stroke's moment

// What the observer copies out of the game after a frame, since the game objects are gone once the
// run returns. Without a vehicle the state stays Stop, so SolvePlan cannot choose that frame.
struct FrameInfo {
  long long frame = 0;
  GameState game = GameState::None;
  CarState car = CarState::Stop;
  bool onObject = false;
  bool busy = false;  // a stroke drawn or queued
  Vector2 front;
  Vector2 camera;
  float size = 9.6f;
};

Vector2 ParseVec(const std::string& s) {
  const auto comma = s.find(',');
  if (comma == std::string::npos) throw std::runtime_error("expected DX,DY, got '" + s + "'");
  return {std::stof(s.substr(0, comma)), std::stof(s.substr(comma + 1))};
}

// Plays at most the given number of frames, fewer when the goal or a failed attempt ends the run.
// The track has one entry for each frame in which a GameManager existed, in frame order.
std::vector<FrameInfo> Play(const std::filesystem::path& content, int stage, const std::string& script,
                            long long frames, StageRunResult* result) {
  std::vector<FrameInfo> track;
  StageRunOptions o;
  o.stage = stage;
  o.contentRoot = content;
  o.script = script;
  o.maxFrames = frames;
  o.observe = [&track](long long frame, GameManager& gm) {
    FrameInfo f;
    f.frame = frame;
    f.game = gm.gameState();
    if (Cat* c = gm.cat()) {
      f.car = c->state;
      f.onObject = c->IsOnObject();
      f.busy = gm.isDraw() || c->HasNextDrawAction();
      f.front = Vector2(c->FrontPosition());
    }
    if (Camera* cam = gm.drawCamera.Get()) {
      f.camera = Vector2(cam->transform()->position());
      f.size = cam->orthographicSize;
    }
    track.push_back(f);
  };
  *result = RunStage(o);
  return track;
}

// Uses the screen size that the last Play set, so it must follow one. The camera size is half the
// view's height: at 540 x 960 and size 9.6 a unit is 960 / 19.2 = 50 pixels, and a point 2 units
// right of the camera lands at x = 270 + 100 = 370.
Vector2 ToPixels(const FrameInfo& f, Vector2 world) {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const float pxPerUnit = h / (2.0f * f.size);
  return {w * 0.5f + (world.x - f.camera.x) * pxPerUnit, h * 0.5f + (world.y - f.camera.y) * pxPerUnit};
}

std::vector<Vector2> StrokeWorld(const PlanStroke& s, Vector2 front) {
  std::vector<Vector2> pts;
  if (!s.path.empty()) {
    pts.push_back(front);
    for (Vector2 d : s.path) pts.push_back(front + d);
  } else {
    const Vector2 end = s.relative ? front + s.target : s.target;
    // At its middle a quadratic curve has risen half as far as its control point, hence the factor
    // 2. From (0, 0) to (4, 0) with bulge 1 the control point is (2, 2) and the curve peaks at (2,
    // 1).
    const Vector2 ctrl = (front + end) * 0.5f + Vector2(0.0f, 2.0f * s.bulge);
    // The two legs to and from the control point are never shorter than the curve, so the step
    // count errs on the fine side. In the example above they add up to 5.66 units, which gives 23
    // steps.
    const float approx = (ctrl - front).magnitude() + (end - ctrl).magnitude();
    const int n = std::max(2, static_cast<int>(std::ceil(approx / Spacing)));
    for (int i = 0; i <= n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n);
      const float u = 1.0f - t;
      pts.push_back(front * (u * u) + ctrl * (2.0f * u * t) + end * (t * t));
    }
  }
  if (s.hasTail) pts.push_back(pts.back() + s.tail);
  // One pointer position per frame, no step longer than the spacing.
  std::vector<Vector2> dense{pts.front()};
  // A segment of 0.6 units becomes ceil(2.4) = 3 steps of 0.2. Each segment leaves out its first
  // point, which the one before has already added. A segment of no length still adds one point, so
  // the pointer rests there for a frame.
  for (size_t i = 1; i < pts.size(); ++i) {
    const Vector2 a = pts[i - 1], b = pts[i];
    const int k = std::max(1, static_cast<int>(std::ceil((b - a).magnitude() / Spacing)));
    for (int j = 1; j <= k; ++j) dense.push_back(Vector2::LerpUnclamped(a, b, static_cast<float>(j) / k));
  }
  return dense;
}

float Length(const std::vector<Vector2>& p) {
  float l = 0;
  for (size_t i = 1; i < p.size(); ++i) l += (p[i] - p[i - 1]).magnitude();
  return l;
}

using ScriptText::Percent;
}  // namespace

StagePlan ParsePlan(const std::string& text, const std::string& origin) {
  StagePlan plan;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string body = line.substr(0, line.find('#'));
    std::istringstream w(body);
    std::vector<std::string> t;
    for (std::string s; w >> s;) t.push_back(s);
    if (t.empty()) continue;
    // Throws std::runtime_error, which the handler for std::invalid_argument below lets through,
    // so a precise reason is not replaced by "bad number". That handler is for what stof and stoll
    // throw on text that is no number.
    auto fail = [&](const std::string& why) {
      throw std::runtime_error(origin + ":" + std::to_string(number) + ": " + why);
    };
    try {
      // A second tap or margin line replaces the first, while strokes add up in file order.
      if (t[0] == "tap" && t.size() == 2) {
        plan.tapFrame = std::stoll(t[1]);
      } else if (t[0] == "margin" && t.size() == 2) {
        plan.margin = std::stoll(t[1]);
      } else if (t[0] == "stroke" && t.size() >= 3) {
        PlanStroke s;
        s.text = body;
        const std::string& when = t[1];
        // rfind from position 0 tests for a prefix only; the 3 here and the 7 further down are the
        // prefix lengths.
        if (when.rfind("x>=", 0) == 0) {
          s.when = PlanStroke::When::AtLeastX;
          s.x = std::stof(when.substr(3));
        } else if (when.rfind("x<=", 0) == 0) {
          s.when = PlanStroke::When::AtMostX;
          s.x = std::stof(when.substr(3));
        } else if (when.rfind("frame>=", 0) == 0) {
          s.when = PlanStroke::When::FromFrame;
          s.frame = std::stoll(when.substr(7));
        } else {
          fail("unknown condition '" + when + "'");
        }
        size_t i = 2;
        if (t[i] == "to" || t[i] == "by") {
          if (i + 2 >= t.size()) fail("'" + t[i] + "' needs X Y");
          s.relative = t[i] == "by";
          s.target = {std::stof(t[i + 1]), std::stof(t[i + 2])};
          i += 3;
        } else if (t[i] == "path") {
          // Offsets end at the first word without a comma, so tail and after can follow a path.
          ++i;
          while (i < t.size() && t[i].find(',') != std::string::npos) s.path.push_back(ParseVec(t[i++]));
          if (s.path.empty()) fail("'path' needs offsets");
        } else {
          fail("expected 'to', 'by' or 'path'");
        }
        while (i < t.size()) {
          if (t[i] == "bulge" && i + 1 < t.size()) {
            s.bulge = std::stof(t[i + 1]);
            i += 2;
          } else if (t[i] == "tail" && i + 2 < t.size()) {
            s.hasTail = true;
            s.tail = {std::stof(t[i + 1]), std::stof(t[i + 2])};
            i += 3;
          } else if (t[i] == "after" && i + 1 < t.size()) {
            s.after = std::stoll(t[i + 1]);
            i += 2;
          } else {
            fail("unexpected '" + t[i] + "'");
          }
        }
        plan.strokes.push_back(s);
      } else {
        fail("unknown line");
      }
    } catch (const std::invalid_argument&) {
      fail("bad number");
    }
  }
  return plan;
}

// If a stroke's moment never comes, planning stops there: solved stays false and the script holds
// the strokes placed up to then.
PlanResult SolvePlan(const std::filesystem::path& content, int stage, const std::string& prefabName,
                     const StagePlan& plan) {
  PlanResult out;
  std::ostringstream report;
  std::vector<std::string> lines;
  lines.push_back(std::to_string(plan.tapFrame) + " tap 50% 40%   # start");
  long long lastRelease = plan.tapFrame;
  // Reads lines by reference, so each call has the strokes added so far. With quit 0 no quit line
  // is written and the frame limit given to Play bounds the run.
  auto script = [&](long long quit) {
    std::string s = "# " + prefabName + ": the recorded solution (made by stagecheck --solve from its plan)\n";
    for (const PlanStroke& p : plan.strokes) s += "#   " + p.text + "\n";
    for (const std::string& l : lines) s += l + "\n";
    if (quit > 0) s += std::to_string(quit) + " quit\n";
    return s;
  };

  for (size_t k = 0; k < plan.strokes.size(); ++k) {
    const PlanStroke& s = plan.strokes[k];
    StageRunResult run;
    const auto track = Play(content, stage, script(0), lastRelease + Horizon, &run);
    // The strokes left over are dropped, and the last play below still confirms the goal with the
    // script as it stands.
    if (run.goal) {
      report << "the goal came before stroke " << k + 1 << " (frame " << run.goalFrame << ")\n";
      break;
    }
    // Points into this round's track, so it must not be kept beyond the round.
    const FrameInfo* at = nullptr;
    float furthest = -1e9f, least = 1e9f;
    for (const FrameInfo& f : track) {
      // Skipped frames also stay out of least and furthest, so the report shows only where the
      // front went during the wait.
      if (f.frame < lastRelease + s.after) continue;
      furthest = std::max(furthest, f.front.x);
      least = std::min(least, f.front.x);
      // The condition is tested only while a stroke could start. If the front passes x>=12 in the
      // air at frame 300 and lands at x = 13 in frame 320, frame 320 is chosen.
      if (f.game != GameState::InGame || f.car != CarState::Move || !f.onObject || f.busy) continue;
      const bool ok = s.when == PlanStroke::When::AtLeastX  ? f.front.x >= s.x
                      : s.when == PlanStroke::When::AtMostX ? f.front.x <= s.x
                                                             : f.frame >= s.frame;
      if (ok) {
        at = &f;
        break;
      }
    }
    if (!at) {
      report << "stroke " << k + 1 << " (" << s.text << "): the moment never came; the front reached x "
             << least << " .. " << furthest << ", falls " << run.falls << "\n";
      out.report = report.str();
      out.script = script(0);
      return out;
    }
    std::vector<Vector2> world = StrokeWorld(s, at->front);
    const float len = Length(world);
    if (len > MaxLength) report << "stroke " << k + 1 << " is " << len << " long and will end early\n";
    std::vector<Vector2> px;
    for (Vector2 p : world) px.push_back(ToPixels(*at, p));
    // Only the stroke's shape matters: slide it into the draw area if needed.
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (Vector2 p : px) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    Vector2 shift;
    // At a width of 540 the limits are 16.2 and 523.8, so a stroke from 400 to 560 moves left by
    // 36.2. One shift serves all points, which keeps the shape. If the stroke is too wide for both
    // limits, the right one wins.
    if (x0 < MinX * w) shift.x = MinX * w - x0;
    if (x1 + shift.x > MaxX * w) shift.x = MaxX * w - x1;
    if (y0 < MinY * h) shift.y = MinY * h - y0;
    if (y1 + shift.y > MaxY * h) shift.y = MaxY * h - y1;
    if (x1 - x0 > (MaxX - MinX) * w || y1 - y0 > (MaxY - MinY) * h)
      report << "stroke " << k + 1 << " does not fit the draw area\n";
    // The track shows the state after a frame has run, so the next frame is the first that can
    // still take input.
    const long long press = at->frame + 1;
    std::string line = std::to_string(press) + " drag";
    for (Vector2 p : px) line += " " + Percent(p.x + shift.x, w) + " " + Percent(p.y + shift.y, h);
    lines.push_back(line);
    // The pointer holds one position per frame: pressed at 101 with 24 positions, it is down
    // through 124 and released at 125. The next stroke's wait counts from there.
    lastRelease = press + static_cast<long long>(px.size());
    report << "stroke " << k + 1 << ": frame " << press << ", front (" << at->front.x << ", " << at->front.y
           << "), length " << len << "\n";
  }

  StageRunResult final;
  // The replays above each stop short of the stroke they place, so the last stroke is played here
  // for the first time.
  Play(content, stage, script(0), lastRelease + Horizon, &final);
  if (final.goal) {
    out.solved = true;
    out.script = script(final.goalFrame + plan.margin);
    report << "goal at frame " << final.goalFrame << " with " << final.falls << " fall(s)\n";
  } else {
    out.script = script(0);
    report << "no goal: furthest progress " << final.furthestProgress << ", falls " << final.falls << "\n";
  }
  out.report = report.str();
  return out;
}
