// The stage gimmicks with the shipped vehicle on small courses, played
// through the whole game: each course is tried with the gimmick working and
// with it inert (or missing), and only the working one gets the vehicle to
// the goal (a hazard instead ends the attempt where a fall would respawn).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/physics/Rigidbody2D.h"
#include "game/play/Cat.h"
#include "game/play/GameManager.h"
#include "game/play/StageGimmicks.h"
#include "tests/support/TestContent.h"
#include "tools/stagecheck/StagePlanner.h"
#include "tools/stagecheck/StageRun.h"
#include "tools/stagecheck/StageTable.h"

namespace {
using nlohmann::json;
constexpr float Deep = -40.0f;

json Solid(const std::string& name, float x0, float x1, float top, float bottom = Deep) {
  return {{"name", name},
          {"components", json::array({{{"type", "PolygonCollider2D"},
                                       {"points", {{x0, bottom}, {x1, bottom}, {x1, top}, {x0, top}}},
                                       {"sharedMaterial", {{"friction", 0.8}, {"bounciness", 0}}}}})}};
}

json Trigger(const std::string& name, float x, float y, float w, float h, json gimmick) {
  return {{"name", name},
          {"layer", "Ignore Raycast"},
          {"transform", {{"position", {x, y}}}},
          {"components", json::array({{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {w, h}}}, gimmick})}};
}

// A course in the shape of a stage template, played as stage 1.
json Course(json kids, float goalX, float goalY, float startX = 0.0f, float failHeight = -12.0f) {
  kids.push_back({{"name", "Start"}, {"transform", {{"position", {startX, 1.0}}}}});
  kids.push_back(json::parse(R"({"name": "Goal",
    "components": [{"type": "Animator", "controller": {"asset": "Animations/Goal.controller"}}],
    "children": [{"name": "Trigger", "layer": "Ignore Raycast", "transform": {"position": [0, 2.4]},
                  "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1.4, 3.2], "offset": [0, -1.6]},
                                 {"type": "GimmickGoal"}]}]})"));
  kids.back()["transform"] = {{"position", {goalX, goalY}}};
  return {{"name", "Stage001"},
          {"components",
           json::array({{{"type", "Stage"},
                         {"startPivot", {{"ref", "Stage001/Start"}}},
                         {"failHeight", failHeight},
                         {"goalCollider", {{"ref", "Stage001/Goal/Trigger"}, {"component", "BoxCollider2D"}}},
                         {"goalAnimator", {{"ref", "Stage001/Goal"}, {"component", "Animator"}}}}})},
          {"children", kids}};
}

struct Outcome {
  StageRunResult run;
  bool failed = false;  // the attempt ended by the fail action
  int hazardHits = 0;
};

class Gimmicks : public ::testing::Test {
 protected:
  Gimmicks() {
    std::filesystem::copy(DefaultContentRoot(), content.root(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  Outcome Play(const json& course, long long frames = 30 + 60 * 20, const std::string& script = "30 tap 50% 40%\n",
               std::function<void(long long, GameManager&)> observe = {}) {
    content.Write("Stages/Stage001.json", course.dump());
    StageRunOptions o;
    o.stage = 1;
    o.contentRoot = content.root();
    o.script = script;
    o.maxFrames = frames;
    Outcome out;
    o.observe = [&](long long frame, GameManager& gm) {
      if (Cat* c = gm.cat()) out.failed = c->IsGoaled() && gm.gameState() != GameState::Goal;
      if (Stage* s = gm.stage())
        for (GimmickHazard* h : s->gameObject()->GetComponentsInChildren<GimmickHazard>()) out.hazardHits = h->hits();
      if (observe) observe(frame, gm);
    };
    out.run = RunStage(o);
    return out;
  }
  template <class T>
  static T* Find(GameManager& gm) {
    Stage* s = gm.stage();
    return s ? s->gameObject()->GetComponentInChildren<T>() : nullptr;
  }
  TestContent content;
};

void ExpectClean(const StageRunResult& r) {
  ASSERT_TRUE(r.booted) << r.failure;
  EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors.front());
}

// A pit the vehicle drives into: with water in it the attempt fails at
// once and never respawns; without, the vehicle falls and is put back.
TEST_F(Gimmicks, HazardEndsTheAttemptWhereAFallWouldRespawn) {
  for (bool water : {true, false}) {
    SCOPED_TRACE(water ? "water" : "plain pit");
    json kids = {Solid("A", -10, 8, 0), Solid("B", 14, 40, 0)};
    if (water) kids.push_back(Trigger("Water", 11, -3, 6, 2, {{"type", "GimmickHazard"}}));
    const Outcome o = Play(Course(kids, 30, 0));
    ExpectClean(o.run);
    EXPECT_FALSE(o.run.goal);
    EXPECT_EQ(o.failed, water);
    EXPECT_EQ(o.hazardHits, water ? 1 : 0);
    if (water) {
      EXPECT_EQ(o.run.falls, 0);
    } else {
      EXPECT_GE(o.run.falls, 1);
    }
  }
}

// A wall of 4 with a lift at its foot: a lift that waits for the vehicle
// raises it to the top; one that does not move leaves it stuck below.
TEST_F(Gimmicks, MovingPlatformWaitsForTheRiderAndCarriesIt) {
  for (float speed : {1.6f, 0.0f}) {
    SCOPED_TRACE("speed " + std::to_string(speed));
    json lift = {{"name", "Lift"},
                 {"transform", {{"position", {10.6, -0.25}}}},
                 {"components",
                  json::array({{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
                               {{"type", "BoxCollider2D"}, {"size", {2.8, 0.5}},
                                {"sharedMaterial", {{"friction", 0.9}, {"bounciness", 0}}}},
                               {{"type", "MovingPlatform"}, {"points", {{0.0, 4.05}}}, {"speed", speed},
                                {"pauseTime", 1.5}, {"waitForRider", true}}})}};
    float idleTravel = -1.0f, laterTravel = 0.0f;
    const Outcome o = Play(Course({Solid("A", -10, 9.1f, 0), Solid("Wall", 12, 40, 3.8f), lift}, 22, 3.8f),
                           30 + 60 * 20, "30 tap 50% 40%\n", [&](long long frame, GameManager& gm) {
                             if (MovingPlatform* m = Find<MovingPlatform>(gm)) {
                               if (frame == 40) idleTravel = m->travelled();
                               laterTravel = std::max(laterTravel, m->travelled());
                             }
                           });
    ExpectClean(o.run);
    EXPECT_EQ(idleTravel, 0.0f) << "the lift moved before the vehicle came";
    EXPECT_EQ(o.run.goal, speed > 0.0f);
    EXPECT_EQ(o.run.falls, 0);
    if (speed > 0.0f) {
      EXPECT_GT(laterTravel, 4.0f);
    }
  }
}

// A wall of 3: a spring pad in front of it throws the vehicle over.
TEST_F(Gimmicks, SpringPadLaunchesTheVehicleOverAWall) {
  for (float launch : {11.0f, 0.0f}) {
    SCOPED_TRACE("launch " + std::to_string(launch));
    json pad = Trigger("Spring", 10, 0.25, 1.6, 0.5, {{"type", "GimmickSpring"}, {"launchSpeed", launch}});
    int launches = 0;
    const Outcome o = Play(Course({Solid("A", -10, 12, 0), Solid("Wall", 12, 40, 3.0), pad}, 22, 3), 30 + 60 * 15,
                           "30 tap 50% 40%\n", [&](long long, GameManager& gm) {
                             if (GimmickSpring* s = Find<GimmickSpring>(gm)) launches = s->launches();
                           });
    ExpectClean(o.run);
    EXPECT_EQ(o.run.goal, launch > 0.0f);
    EXPECT_EQ(o.run.falls, 0);
    EXPECT_GE(launches, 1);
  }
}

// A plank on a hinge over a gap, resting with its near end down: the
// vehicle drives up it, tips it past level and drives off its far end.
TEST_F(Gimmicks, SeesawTipsUnderTheVehicle) {
  // Heavier toward the near end, so it rests tipped that way.
  json plank = {{"name", "Seesaw"},
                {"transform", {{"position", {10.0, -0.3}}}},
                {"components",
                 json::array({{{"type", "Rigidbody2D"}, {"angularDrag", 2.0}},
                              {{"type", "PolygonCollider2D"},
                               {"points", {{-5.0, -0.15}, {4.0, -0.15}, {4.0, 0.15}, {-5.0, 0.15}}},
                               {"density", 0.6},
                               {"sharedMaterial", {{"friction", 0.9}, {"bounciness", 0}}}},
                              {{"type", "HingeJoint2D"}, {"useLimits", true}, {"limits", {{"min", -12}, {"max", 12}}}}})}};
  float first = 0.0f, least = 180.0f;
  const Outcome o = Play(Course({Solid("A", -10, 5.2f, 0), Solid("B", 14.3f, 40, -1.0f), plank}, 26, -1.0f),
                         30 + 60 * 15, "30 tap 50% 40%\n", [&](long long frame, GameManager& gm) {
                           Rigidbody2D* b = nullptr;
                           if (Stage* s = gm.stage())
                             if (Transform* p = s->transform()->Find("Seesaw")) b = p->gameObject()->GetComponent<Rigidbody2D>();
                           if (!b) return;
                           float a = b->rotation();
                           while (a > 180.0f) a -= 360.0f;
                           if (frame == 30) first = a;
                           least = std::min(least, a);
                         });
  ExpectClean(o.run);
  EXPECT_TRUE(o.run.goal) << "progress " << o.run.furthestProgress;
  EXPECT_EQ(o.run.falls, 0);
  EXPECT_GT(first, 2.0f) << "the plank should start with its near end down";
  EXPECT_LT(least, -5.0f) << "the vehicle should have tipped it";
}

// A gate across the course opens when the vehicle drives over its button;
// with the button behind the gate the vehicle is stopped.
TEST_F(Gimmicks, ButtonOpensItsGate) {
  for (float buttonX : {5.0f, 16.0f}) {
    SCOPED_TRACE("button at " + std::to_string(buttonX));
    json gate = {{"name", "Gate"},
                 {"transform", {{"position", {12.0, 1.5}}}},
                 {"components", json::array({{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
                                             {{"type", "BoxCollider2D"}, {"size", {0.6, 3.0}}},
                                             {{"type", "GimmickGate"}, {"openOffset", {0, 3.2}}, {"openTime", 0.6}}})}};
    json button = Trigger("Button", buttonX, 0.2, 1.2, 0.4,
                          {{"type", "GimmickButton"}, {"gates", {{{"ref", "Stage001/Gate"}, {"component", "GimmickGate"}}}}});
    bool pressed = false;
    const Outcome o = Play(Course({Solid("A", -10, 40, 0), gate, button}, 22, 0), 30 + 60 * 15, "30 tap 50% 40%\n",
                           [&](long long, GameManager& gm) {
                             if (GimmickButton* b = Find<GimmickButton>(gm)) pressed = b->pressed();
                           });
    ExpectClean(o.run);
    EXPECT_EQ(pressed, buttonX < 12.0f);
    EXPECT_EQ(o.run.goal, buttonX < 12.0f);
  }
}

// An updraft in front of a wall of 2.5 lifts the driving vehicle over it.
TEST_F(Gimmicks, WindZoneLiftsTheVehicleOverAWall) {
  for (float force : {24.0f, 0.0f}) {
    SCOPED_TRACE("force " + std::to_string(force));
    json wind = Trigger("Wind", 10, 3, 4, 6, {{"type", "GimmickWind"}, {"force", {0.0, force}}});
    const Outcome o = Play(Course({Solid("A", -10, 12, 0), Solid("Wall", 12, 40, 2.5f), wind}, 22, 2.5f));
    ExpectClean(o.run);
    EXPECT_EQ(o.run.goal, force > 0.0f);
    EXPECT_EQ(o.run.falls, 0);
  }
}

// On a leftward course the vehicle is the mirror image: it drives toward
// the goal by itself, and after a stroke drawn toward the goal over a gap it
// lands on its wheels and drives on.
TEST_F(Gimmicks, MirroredVehicleDrivesAndStretchesTowardALeftwardGoal) {
  {
    float facing = 0.0f;
    const Outcome o = Play(Course({Solid("A", -40, 10, 0)}, -20, 0), 30 + 60 * 15, "30 tap 50% 40%\n",
                           [&](long long, GameManager& gm) {
                             if (Cat* c = gm.cat()) facing = c->facing;
                           });
    ExpectClean(o.run);
    EXPECT_EQ(facing, -1.0f);
    EXPECT_TRUE(o.run.goal) << "progress " << o.run.furthestProgress;
  }
  {
    const json course = Course({Solid("A", -6, 10, 0), Solid("B", -40, -11, 0)}, -24, 0);
    content.Write("Stages/Stage001.json", course.dump());
    const StagePlan plan = ParsePlan("stroke x<=-3 to -13.5 1 bulge 1\n", "test plan");
    const PlanResult solved = SolvePlan(content.root(), 1, "Stage001", plan);
    ASSERT_TRUE(solved.solved) << solved.report;
    float worstUp = 1.0f;
    bool landed = false;
    const Outcome o = Play(course, 30 + 60 * 20, solved.script, [&](long long, GameManager& gm) {
      Cat* c = gm.cat();
      if (!c || c->DrawMoveCount() == 0) return;
      if (c->state == CarState::Move && c->IsOnObject()) landed = true;
      // Once driving again after the stroke, it stays on its wheels.
      if (landed) worstUp = std::min(worstUp, c->Front()->transform()->up().y);
    });
    ExpectClean(o.run);
    EXPECT_TRUE(o.run.goal);
    EXPECT_EQ(o.run.falls, 0);
    EXPECT_TRUE(landed);
    EXPECT_GT(worstUp, 0.8f);
  }
}
}  // namespace
