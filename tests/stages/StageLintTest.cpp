// The template checks: every shipped stage passes them, and a small sound
// stage turns into the problem each check is there to catch.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/TestContent.h"
#include "tools/stagecheck/StageLint.h"
#include "tools/stagecheck/StageTable.h"
#include "tests/support/JoinLines.h"

namespace {
using nlohmann::json;

// Reads a shipped content file whole, as bytes. A file that can't be opened gives an empty string
// instead of an exception.
std::string ReadReal(const std::string& relative) {
  std::ifstream in(DefaultContentRoot() / relative, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Ground from x -10 to 30 (top at 0), the start at 0, the goal flag at 20.
json SoundStage() {
  // The ground box is 40 by 1 around (10, -0.5), which puts its top at y 0. The trigger box is
  // centred at 2.4 - 1.6 = 0.8 and is 3.2 high, so it spans y -0.8 to 2.4 and x 19.3 to 20.7. The
  // refs are paths of object names, so renaming an object here means changing its refs too.
  return json::parse(R"({
    "name": "Probe",
    "components": [{"type": "Stage", "startPivot": {"ref": "Probe/Start"}, "failHeight": -8,
                    "goalCollider": {"ref": "Probe/Goal/Trigger", "component": "BoxCollider2D"},
                    "goalAnimator": {"ref": "Probe/Goal", "component": "Animator"}}],
    "children": [
      {"name": "Ground", "transform": {"position": [10, -0.5]},
       "components": [{"type": "BoxCollider2D", "size": [40, 1]}]},
      {"name": "Start", "transform": {"position": [0, 1.2]}},
      {"name": "Goal", "transform": {"position": [20, 0]},
       "components": [{"type": "Animator", "controller": {"asset": "Animations/Goal.controller"}}],
       "children": [{"name": "Trigger", "layer": "Ignore Raycast", "transform": {"position": [0, 2.4]},
                     "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1.4, 3.2],
                                     "offset": [0, -1.6]},
                                    {"type": "GimmickGoal"}]}]}
    ]})");
}

// Gives each test its own content folder holding two real files and the one stage under test, so a
// test can spoil the stage without touching the shipped content.
class StageLintFixture : public ::testing::Test {
 protected:
  // The probe stage names the layer "Ignore Raycast" and the goal's controller, so both files have
  // to be in place before it is linted. The controller asset is stored under its name with .json
  // added.
  StageLintFixture() {
    content.Write("settings/layers.json", ReadReal("settings/layers.json"));
    content.Write("Animations/Goal.controller.json", ReadReal("Animations/Goal.controller.json"));
  }
  // Each call overwrites the same Probe.json, so the problems describe the stage passed last. Pass
  // facts only when the test looks at them.
  std::vector<std::string> Lint(const json& stage, StageFacts* facts = nullptr) {
    content.Write("Stages/Probe.json", stage.dump());
    return LintStage(content.root(), "Probe", facts);
  }
  // Finds a direct child by name and returns a reference into the document, so assigning through
  // it edits the stage. Adding to the same children array can move its elements, so fetch the
  // reference again after a push_back.
  static json& Child(json& o, const std::string& name) {
    for (json& c : o["children"])
      if (c["name"] == name) return c;
    // A misspelt name ends the test here instead of leaving the stage unspoiled.
    throw std::runtime_error("no child " + name);
  }
  TestContent content;
};

TEST_F(StageLintFixture, SoundStagePasses) {
  StageFacts facts;
  const auto problems = Lint(SoundStage(), &facts);
  EXPECT_TRUE(problems.empty()) << Join(problems);
  EXPECT_TRUE(facts.loaded);
  EXPECT_TRUE(facts.rightward);
  EXPECT_FALSE(facts.goalByTrigger);  // open sky over the flag
  // The length is the distance from the start at x 0 to the goal at x 20.
  EXPECT_FLOAT_EQ(facts.courseLength, 20.0f);
}

TEST_F(StageLintFixture, EachFaultIsReportedNamingTheStage) {
  // One row per fault: spoil edits a sound stage in place, and expected is a piece of the problem
  // text, not the whole of it.
  struct Case {
    const char* name;
    std::function<void(json&)> spoil;
    const char* expected;
  };
  // The numbers follow from the sound stage. The ground fills y -1 to 0, so a start at y -0.3 is
  // inside it; it begins at x -10, so a start at x -20 has nothing below; and a fail height of 2.0
  // is above the start's 1.2.
  const Case cases[] = {
      {"start inside the ground", [](json& s) { Child(s, "Start")["transform"]["position"] = {5, -0.3}; },
       "the start (5.00, -0.30) overlaps the terrain"},
      {"start over nothing", [](json& s) { Child(s, "Start")["transform"]["position"] = {-20, 1.2}; },
       "has no ground within"},
      {"start below the fail height", [](json& s) { s["components"][0]["failHeight"] = 2.0; },
       "the start lies at or below the fail height"},
      {"goal next to the start", [](json& s) { Child(s, "Goal")["transform"]["position"] = {3, 0}; },
       "less than 5 units ahead"},
      {"goal on the start's x", [](json& s) { Child(s, "Goal")["transform"]["position"] = {0, 0}; },
       "the goal has the start's x"},
      {"terrain too large", [](json& s) { Child(s, "Ground")["components"][0]["size"] = {900, 1}; },
       "is larger than 200 units"},
      {"goal collider not a trigger",
       [](json& s) { Child(Child(s, "Goal"), "Trigger")["components"][0]["isTrigger"] = false; },
       "the goal collider is not a trigger"},
      {"no goal gimmick",
       [](json& s) { Child(Child(s, "Goal"), "Trigger")["components"].erase(1); },
       "has no GimmickGoal"},
      {"flat polygon",
       [](json& s) {
         // The three points are almost on one line: the triangle has an area of 0.0005, not
         // exactly zero, and must still be reported. The expected path begins with the name of the
         // instantiated stage, "Probe(Clone)".
         s["children"].push_back(json::parse(
             R"({"name": "Sliver", "components": [{"type": "PolygonCollider2D", "points": [[8, 0], [9, 0], [10, 0.001]]}]})"));
       },
       "collider 'Probe(Clone)/Sliver' has no area"},
      {"respawn point in the ground",
       [](json& s) {
         // The ground's top is at 0 and its bottom at -1, so a point at y -0.4 lies within it.
         s["children"].push_back(json::parse(
             R"({"name": "R1", "transform": {"position": [8, -0.4]}, "components": [{"type": "EventPoint"}]})"));
       },
       "respawn point 'R1' (8.00, -0.40) overlaps the terrain"},
      {"goal animator without controller",
       [](json& s) { Child(s, "Goal")["components"][0].erase("controller"); }, "no controller"},
      {"open pit before a respawn point",
       [](json& s) {
         // Moves and shrinks the ground to x -10 to 0. With the second piece from 8 to 30 this
         // leaves a gap of 8 units with nothing in it, and the respawn point at x 12 stands beyond
         // the gap. The reported fall at x 0.25 is just past the gap's left edge.
         Child(s, "Ground")["transform"]["position"] = {-5, -0.5};
         Child(s, "Ground")["components"][0]["size"] = {10, 1};
         s["children"].push_back(json::parse(
             R"({"name": "Far", "transform": {"position": [19, -0.5]}, "components": [{"type": "BoxCollider2D", "size": [22, 1]}]})"));
         s["children"].push_back(json::parse(
             R"({"name": "R1", "transform": {"position": [12, 1.2]}, "components": [{"type": "EventPoint"}]})"));
       },
       "a fall at x = 0.25 is open below and would respawn ahead, at x = 12.00"},
      {"button without a gate",
       [](json& s) {
         // The button rests on the ground, its box from y 0 to 0.4, and differs from a usable one
         // in that it refers to no gate.
         s["children"].push_back(json::parse(R"({"name": "B", "transform": {"position": [5, 0.2]},
           "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1, 0.4]}, {"type": "GimmickButton"}]})"));
       },
       "button 'B' opens no gate"},
      {"moving platform without a kinematic body",
       [](json& s) {
         // The platform has a collider and a path but no body component. At y 3 it hangs well
         // clear of the ground, so it does not overlap the terrain.
         s["children"].push_back(json::parse(R"({"name": "M", "transform": {"position": [5, 3]},
           "components": [{"type": "BoxCollider2D", "size": [2, 0.4]}, {"type": "MovingPlatform", "points": [[4, 0]]}]})"));
       },
       "moving platform 'M' has no kinematic body"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a fresh sound stage, so the faults can't add up from one case to the
    // next.
    json stage = SoundStage();
    c.spoil(stage);
    const auto problems = Lint(stage);
    // One matching problem is enough, because a single fault may set off other checks as well. The
    // stage's name is required on every problem, though.
    bool found = false;
    for (const std::string& p : problems) {
      // Searching backwards from position 0 can match only at the start of the text, which makes
      // this a "starts with" test.
      EXPECT_EQ(p.rfind("Probe: ", 0), 0u) << p;
      if (p.find(c.expected) != std::string::npos) found = true;
    }
    EXPECT_TRUE(found) << "expected '" << c.expected << "' among:" << Join(problems);
  }
}

// A checkpoint after a pit is sound when the pit holds a hazard: falling
// there ends the attempt instead of skipping the pit.
TEST_F(StageLintFixture, HazardPitBeforeARespawnPointPasses) {
  json stage = SoundStage();
  // The same gap from x 0 to 8 as in the open pit case above, with the respawn point again at x
  // 12. The hazard is the one difference.
  Child(stage, "Ground")["transform"]["position"] = {-5, -0.5};
  Child(stage, "Ground")["components"][0]["size"] = {10, 1};
  stage["children"].push_back(json::parse(
      R"({"name": "Far", "transform": {"position": [19, -0.5]}, "components": [{"type": "BoxCollider2D", "size": [22, 1]}]})"));
  stage["children"].push_back(json::parse(
      R"({"name": "R1", "transform": {"position": [12, 1.2]}, "components": [{"type": "EventPoint"}]})"));
  // The hazard spans x -0.2 to 8.2, a little past both edges of the gap, and y -3.5 to -2.5. That
  // is above the fail height of -8, so a falling vehicle meets it first.
  stage["children"].push_back(json::parse(R"({"name": "Lava", "layer": "Ignore Raycast", "transform": {"position": [4, -3]},
      "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [8.4, 1]}, {"type": "GimmickHazard"}]})"));
  StageFacts facts;
  const auto problems = Lint(stage, &facts);
  EXPECT_TRUE(problems.empty()) << Join(problems);
  // The whole list is compared, which also shows that the goal's own gimmick and the respawn point
  // are not listed among the gimmicks.
  EXPECT_EQ(facts.gimmicks, std::vector<std::string>{"hazard"});
}

// The roof spans x 17 to 23 and y 4 to 5, over the flag at x 20 but above the trigger's top at
// 2.4. The stage stays sound; what changes is how the goal is detected.
TEST_F(StageLintFixture, RoofOverTheGoalSwitchesToTheTrigger) {
  json stage = SoundStage();
  stage["children"].push_back(json::parse(
      R"({"name": "Roof", "transform": {"position": [20, 4.5]}, "components": [{"type": "BoxCollider2D", "size": [6, 1]}]})"));
  StageFacts facts;
  const auto problems = Lint(stage, &facts);
  EXPECT_TRUE(problems.empty()) << Join(problems);
  EXPECT_TRUE(facts.goalByTrigger);
}

TEST_F(StageLintFixture, MissingTemplateIsReported) {
  // No file of this name was written. The failed load must come back as a single problem, without
  // further ones from checks that had no stage to look at.
  const auto problems = LintStage(content.root(), "Nowhere");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("Nowhere: the template does not load"), std::string::npos) << problems[0];
}

// The parameter is the stage's number in the table, counted from 1.
class ShippedStage : public ::testing::TestWithParam<int> {};

TEST_P(ShippedStage, PassesTheTemplateChecks) {
  // The names are read on first use and shared by all the instances of this test.
  static const std::vector<std::string> names = StagePrefabNames(DefaultContentRoot());
  // Number 1 is row 0. With fewer rows than PATHPAW_STAGE_COUNT, at() throws and the test fails
  // instead of reading past the end.
  const std::string& name = names.at(static_cast<size_t>(GetParam() - 1));
  StageFacts facts;
  const auto problems = LintStage(DefaultContentRoot(), name, &facts);
  EXPECT_TRUE(problems.empty()) << Join(problems);
  EXPECT_TRUE(facts.loaded);
  // Longer courses carry checkpoints.
  if (facts.courseLength >= 40.0f) {
    EXPECT_GE(facts.respawnPoints, 1) << name;
  }
}

// Range leaves out its end, hence the + 1: a count of 3 gives the stages 1, 2 and 3. The count is
// not taken from the table, so StageTable.HasOneTestPerRowAndASolutionForEach compares the two.
INSTANTIATE_TEST_SUITE_P(Stages, ShippedStage, ::testing::Range(1, PATHPAW_STAGE_COUNT + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, and
                           // each name must be unique; the number ensures that.
                           return "Stage" + std::to_string(info.param);
                         });

// Looks at the shipped stages as a set, so it can fail after a content change although each stage
// passes by itself.
TEST(ShippedStages, CoverBothDirectionsAndBothGoalModes) {
  int leftward = 0, byTrigger = 0, byPosition = 0, withRespawns = 0;
  for (const std::string& name : StagePrefabNames(DefaultContentRoot())) {
    StageFacts facts;
    // The returned problems are dropped on purpose, since PassesTheTemplateChecks reports them.
    // Only the facts count here.
    LintStage(DefaultContentRoot(), name, &facts);
    // Stops before the facts of a stage that did not load could be counted.
    ASSERT_TRUE(facts.loaded) << name;
    leftward += facts.rightward ? 0 : 1;
    byTrigger += facts.goalByTrigger ? 1 : 0;
    byPosition += facts.goalByTrigger ? 0 : 1;
    withRespawns += facts.respawnPoints > 0 ? 1 : 0;
  }
  EXPECT_GE(leftward, 2);
  EXPECT_GE(byTrigger, 1);
  EXPECT_GE(byPosition, 1);
  EXPECT_GE(withRespawns, 1);
}
}  // namespace
