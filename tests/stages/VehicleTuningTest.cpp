// The shipped vehicle's tuning on small courses, played through the whole
// game: it drives at its speed, climbs gentle slopes and small steps, lands
// on its wheels after driving off a ledge, and is stopped by a wall.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "game/play/Cat.h"
#include "game/play/GameManager.h"
#include "tests/support/TestContent.h"
#include "tools/stagecheck/StageRun.h"
#include "tools/stagecheck/StageTable.h"

namespace {
using nlohmann::json;

// A course is ground made of polygons plus a goal. The start is fixed at x 0, y 1, so every course
// needs its ground at height 0 there. With reachable false, the test demands that the vehicle does
// not arrive.
struct TuningCourse {
  const char* name;
  std::vector<std::vector<std::array<float, 2>>> pieces;  // polygons, world units
  float goalX, goalY;
  bool reachable;
};

// The object gets no transform, so the polygon's points are world coordinates as they stand.
json Piece(const std::string& name, const std::vector<std::array<float, 2>>& points) {
  json pts = json::array();
  for (const auto& p : points) pts.push_back({p[0], p[1]});
  // json::array is spelled out because nlohmann turns a braced list of pairs that begin with
  // strings into an object, and components has to be a list.
  return {{"name", name}, {"components", json::array({{{"type", "PolygonCollider2D"}, {"points", pts}}})}};
}

// Stage 1 of a copy of the real content, replaced by the course.
json StageDocument(const TuningCourse& c) {
  json kids = json::array();
  for (size_t i = 0; i < c.pieces.size(); ++i) kids.push_back(Piece("P" + std::to_string(i), c.pieces[i]));
  kids.push_back({{"name", "Start"}, {"transform", {{"position", {0, 1.0}}}}});
  kids.push_back(json::parse(R"({"name": "Goal",
    "components": [{"type": "Animator", "controller": {"asset": "Animations/Goal.controller"}}],
    "children": [{"name": "Trigger", "layer": "Ignore Raycast", "transform": {"position": [0, 2.4]},
                  "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1.4, 3.2], "offset": [0, -1.6]},
                                 {"type": "GimmickGoal"}]}]})"));
  // back() is the goal added just above, so this must stay ahead of any further push_back. Its
  // trigger reaches from 0.8 below goalY to 2.4 above it.
  kids.back()["transform"] = {{"position", {c.goalX, c.goalY}}};
  // The object must be named Stage001, since the refs begin with that name. The fail height of -30
  // is far below the lowest driving surface at -6, so landing under a ledge does not count as a
  // fall.
  return {{"name", "Stage001"},
          {"components",
           json::array({{{"type", "Stage"},
                         {"startPivot", {{"ref", "Stage001/Start"}}},
                         {"failHeight", -30},
                         {"goalCollider", {{"ref", "Stage001/Goal/Trigger"}, {"component", "BoxCollider2D"}}},
                         {"goalAnimator", {{"ref", "Stage001/Goal"}, {"component", "Animator"}}}}})},
          {"children", kids}};
}

class VehicleTuning : public ::testing::Test {
 protected:
  // The runs play the whole game, so all the content is copied and not just a stage. This happens
  // once per test; the courses then replace Stage001 one after another.
  VehicleTuning() {
    std::filesystem::copy(DefaultContentRoot(), content.root(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  // The script has a single tap at frame 30 and no quit line, so frames is what bounds the run.
  // speed, if given, comes back as a share of the vehicle's own move speed.
  StageRunResult Drive(const TuningCourse& c, int skinId, long long frames, float* speed = nullptr) {
    content.Write("Stages/Stage001.json", StageDocument(c).dump());
    StageRunOptions o;
    o.stage = 1;
    o.skinId = skinId;
    o.contentRoot = content.root();
    o.script = "30 tap 50% 40%\n";
    o.maxFrames = frames;
    // The speed over flat ground, once the vehicle has settled (2 to 5 s in).
    float x2 = 0, x5 = 0;
    // Frames 150 and 330 are 2 and 5 seconds after the tap at 60 frames a second. The lambda
    // refers to locals of this function, so it must not be called after Drive returns.
    o.observe = [&](long long frame, GameManager& gm) {
      if (Cat* cat = gm.cat()) {
        if (frame == 30 + 120) x2 = cat->FrontPosition().x;
        if (frame == 30 + 300) x5 = cat->FrontPosition().x;
        if (speed) *speed = cat->defaultMoveSpeed;
      }
    };
    StageRunResult r = RunStage(o);
    // During the run *speed holds the move speed; here it is replaced by the ratio. 12 units in
    // the 3 seconds at a move speed of 4 give 1.0. If the run ends before frame 330, x5 is still 0
    // and the ratio means nothing.
    if (speed) *speed = (x5 - x2) / 3.0f / *speed;
    return r;
  }
  TestContent content;
};

TEST_F(VehicleTuning, DrivesClimbsLandsAndIsStoppedByWalls) {
  // The polygons reach down to -40, below the fail height, so the ground is thick and has no
  // underside in play.
  const float deep = -40;
  // The slopes follow from the points: 4 up over 11 is about 20 degrees, and 4 down over 8.6 about
  // 25. The steps rise by 0.3 at x 8, 16 and 24; the wall rises by 0.8 in one go at x 10.
  const TuningCourse courses[] = {
      {"flat", {{{-10, deep}, {80, deep}, {80, 0}, {-10, 0}}}, 30, 0, true},
      {"20 degree hill up and 25 down",
       {{{-10, deep}, {60, deep}, {60, 0}, {40, 0}, {31.4f, 4.0f}, {22, 4.0f}, {11, 0}, {-10, 0}}}, 50, 0, true},
      {"steps of 0.3", {{{-10, deep}, {70, deep}, {70, 0.9f}, {24, 0.9f}, {24, 0.6f}, {16, 0.6f}, {16, 0.3f},
                         {8, 0.3f}, {8, 0}, {-10, 0}}}, 40, 0.9f, true},
      {"drive off a ledge 3 down", {{{-10, deep}, {8, deep}, {8, 0}, {-10, 0}}, {{8, deep}, {70, deep}, {70, -3}, {8, -3}}},
       30, -3, true},
      {"drive off a ledge 6 down",
       {{{-10, deep}, {8, deep}, {8, 0}, {-10, 0}}, {{8, deep}, {70, deep}, {70, -6}, {8, -6}}}, 30, -6, true},
      {"wall of 0.8", {{{-10, deep}, {70, deep}, {70, 0.8f}, {10, 0.8f}, {10, 0}, {-10, 0}}}, 30, 0.8f, false},
  };
  // Each course is driven with both skins, twelve runs in all.
  for (int skin : {1, 9}) {
    for (const TuningCourse& c : courses) {
      SCOPED_TRACE(std::string(c.name) + ", skin " + std::to_string(skin));
      float speed = 0;
      // 1830 frames: the tap at frame 30, then 30 seconds of driving. The wall course has to use
      // them up without reaching the goal.
      const StageRunResult r = Drive(c, skin, 30 + 60 * 30, &speed);
      ASSERT_TRUE(r.booted) << r.failure;
      EXPECT_EQ(r.goal, c.reachable) << "progress " << r.furthestProgress;
      EXPECT_EQ(r.falls, 0);
      EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors.front());
      if (std::string(c.name) == "flat") {
        // The rim speed is the driving speed, less a little slip.
        EXPECT_GT(speed, 0.85f);
        EXPECT_LT(speed, 1.05f);
      }
    }
  }
}
}  // namespace
