/*
 * Tests a stage's rules for respawning and reaching the goal, first as static functions on plain
 * numbers, then on Stage objects inside a physics world. MakeStage builds a stage in code, and one
 * test loads the same kind of layout from a JSON template. Initialize has to run before the
 * respawn list and the goal mode are queried: it gathers the active markers and decides whether
 * the goal is judged by position or by a trigger collider. The last test covers Validate and how
 * Initialize reports its findings.
 */
#include "game/play/Stage.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "game/play/EventPoint.h"
#include "game/play/GimmickGoal.h"
#include "tests/play/PlayWorld.h"

namespace {
using play_test::PlayWorld;
using V = std::vector<Vector3>;

// Reduces points to their x so that a whole ordering compares in one line; ties in x then have to
// be told apart by y.
std::vector<float> Xs(const V& v) {
  std::vector<float> out;
  for (const Vector3& p : v) out.push_back(p.x);
  return out;
}

TEST(StageRules, RespawnPointsFollowTheCourseAndKeepTheirOrderOnTies) {
  // The start is passed separately and stays first even though the marker at -5 lies behind it;
  // the sort covers the markers alone.
  const V markers{{20, 0, 0}, {10, 1, 0}, {10, 2, 0}, {-5, 0, 0}};
  const V right = Stage::OrderRespawnPositions({0, 0, 0}, markers, true);
  EXPECT_EQ(Xs(right), (std::vector<float>{0, -5, 10, 10, 20}));
  EXPECT_EQ(right[2].y, 1.0f) << "equal x keep template order";
  EXPECT_EQ(right[3].y, 2.0f);
  // Leftward is not the rightward list reversed: x falls, but the two markers at 10 still come
  // with y = 1 before y = 2.
  const V left = Stage::OrderRespawnPositions({0, 0, 0}, markers, false);
  EXPECT_EQ(Xs(left), (std::vector<float>{0, 20, 10, 10, -5}));
  EXPECT_EQ(left[2].y, 1.0f);
}

TEST(StageRules, RespawnIsTheFirstPointAheadOfTheFallOrTheLast) {
  const V right{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
  const V left{{0, 0, 0}, {-10, 0, 0}, {-20, 0, 0}};
  // Ahead means strictly further along the course. Rightward, a front at 12 skips 0 and 10 and
  // gets 20; at 25 nothing is ahead, so the last point, 20, is used. Leftward the comparison
  // flips, so -12 gets -20.
  struct Case {
    const V* points;
    bool rightward;
    float front;
    float respawnX;
  } cases[] = {
      {&right, true, 12, 20}, {&right, true, 5, 10},   {&right, true, 25, 20},  {&right, true, -3, 0},
      {&right, true, 10, 20},  // exactly on a point: the next one
      {&left, false, -12, -20}, {&left, false, -5, -10}, {&left, false, -25, -20}, {&left, false, 3, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Stage::ChooseRespawnPosition(*c.points, c.rightward, c.front).x, c.respawnX)
        << (c.rightward ? "right " : "left ") << c.front;
  // With a single point, the first one ahead and the fallback are the same, so the front's
  // position makes no difference.
  const V startOnly{{0, 0, 0}};
  for (float f : {-5.0f, 0.0f, 5.0f}) EXPECT_EQ(Stage::ChooseRespawnPosition(startOnly, true, f).x, 0.0f);
}

// The goal's own x already counts, and the direction flag flips the comparison: leftward, -11 is
// past a goal at -10 while -9.99 is short of it.
TEST(StageRules, GoalByPositionCountsFromTheGoalsXOn) {
  EXPECT_TRUE(Stage::PassedGoal(true, 10, 10));
  EXPECT_TRUE(Stage::PassedGoal(true, 10, 11));
  EXPECT_FALSE(Stage::PassedGoal(true, 10, 9.99f));
  EXPECT_TRUE(Stage::PassedGoal(false, -10, -10));
  EXPECT_TRUE(Stage::PassedGoal(false, -10, -11));
  EXPECT_FALSE(Stage::PassedGoal(false, -10, -9.99f));
}

class StageTest : public PlayWorld {
 protected:
  // A stage whose start is at (0, 1) and goal at (goalX, 0.5), with the
  // given respawn markers (x, active) in hierarchy order.
  Stage* MakeStage(float goalX, std::vector<std::pair<float, bool>> markers = {}, bool ceiling = false) {
    GameObject* root = GameObject::Create("TestStage");
    auto* stage = root->AddComponent<Stage>();
    GameObject* start = GameObject::Create("StartPivot", root->transform());
    start->transform()->SetPosition({0, 1, 0});
    stage->startPivot = start->transform();
    int i = 0;
    for (auto [x, active] : markers) {
      GameObject* m = GameObject::Create("Respawn" + std::to_string(i), root->transform());
      // The marker's index becomes its y, inactive ones included, which lets a test identify
      // markers that share an x.
      m->transform()->SetPosition({x, static_cast<float>(i++), 0});
      m->AddComponent<EventPoint>();
      m->SetActive(active);
    }
    GameObject* goal = GameObject::Create("Goal", root->transform());
    goal->transform()->SetPosition({goalX, 0.5f, 0});
    stage->goalAnimator = goal->AddComponent<Animator>();
    GameObject* trigger = GameObject::Create("GoalTrigger", goal->transform());
    auto* box = trigger->AddComponent<BoxCollider2D>();
    // The trigger reaches 0.3 to either side of the goal's x, so a vehicle can touch it before its
    // front gets to goalX.
    box->SetSize({0.6f, 0.8f});
    box->SetIsTrigger(true);
    trigger->AddComponent<GimmickGoal>();
    stage->goalCollider = box;
    // The roof's underside is at 3 - 0.25 = 2.75, clear above the goal at 0.5. Its presence is
    // what switches the stage to a trigger goal.
    if (ceiling) Box({goalX, 3.0f}, {3, 0.5f}, 0.0f, "Roof")->transform()->SetParent(root->transform());
    return stage;
  }
};

TEST_F(StageTest, InitializeOrdersActiveMarkersAlongTheCourse) {
  Stage* stage = MakeStage(30, {{20, true}, {10, true}, {15, false}, {10, true}});
  stage->Initialize();
  // The inactive marker at 15 is left out, and the start leads the list.
  EXPECT_EQ(Xs(stage->respawnPositions()), (std::vector<float>{0, 10, 10, 20}));
  EXPECT_EQ(stage->respawnPositions()[1].y, 1.0f) << "ties keep hierarchy order";
  EXPECT_EQ(stage->respawnPositions()[2].y, 3.0f);

  // No direction is passed in: it follows from the goal lying left of the start.
  Stage* left = MakeStage(-30, {{-20, true}, {-10, true}});
  left->Initialize();
  EXPECT_EQ(Xs(left->respawnPositions()), (std::vector<float>{0, -10, -20}));
}

TEST_F(StageTest, OpenSkyMeansGoalByPositionAtAnyHeight) {
  Stage* stage = MakeStage(10);
  stage->Initialize();
  EXPECT_FALSE(stage->EnabledGoalCollider());
  EXPECT_FALSE(stage->CheckGoal({9.9f, 0.5f, 0}));
  EXPECT_TRUE(stage->CheckGoal({10, 0.5f, 0}));
  EXPECT_TRUE(stage->CheckGoal({12, -15, 0}));
  EXPECT_TRUE(stage->CheckGoal({12, 40, 0}));

  Stage* left = MakeStage(-10);
  left->Initialize();
  EXPECT_FALSE(left->CheckGoal({-9.9f, 0, 0}));
  EXPECT_TRUE(left->CheckGoal({-10, 0, 0}));
}

TEST_F(StageTest, RoofOverTheGoalMeansGoalByTriggerOnly) {
  Ground();
  Stage* stage = MakeStage(4, {}, true);
  stage->Initialize();
  EXPECT_TRUE(stage->EnabledGoalCollider());
  // With a trigger goal, position alone never answers true here, neither at the goal's x nor far
  // beyond it.
  EXPECT_FALSE(stage->CheckGoal({4, 0.5f, 0}));
  EXPECT_FALSE(stage->CheckGoal({50, 0.5f, 0}));

  Cat* cat = Landed();
  ASSERT_NE(cat, nullptr);
  int goals = 0;
  // The callback has to be in place before BeginMove so that the drive into the trigger is
  // counted.
  cat->Initialize(nullptr, [&] { ++goals; });
  cat->BeginMove();
  ASSERT_GT(StepsUntil([&] { return goals > 0; }, 400), 0) << "driving into the trigger reports the goal";
  EXPECT_EQ(goals, 1) << "once for the whole vehicle";
  // The trigger's near edge is at 4 - 0.3 = 3.7, so the report comes before the front reaches x =
  // 4, where a goal by position would start to count.
  EXPECT_LT(cat->FrontPosition().x, 4.0f);
  // Another 60 steps, 1.2 s, give the rest of the vehicle time to reach the trigger without a
  // second report.
  Steps(60);
  EXPECT_EQ(goals, 1);
}

TEST_F(StageTest, RespawnUsesTheVehicleFront) {
  Ground();
  Stage* stage = MakeStage(30, {{10, true}, {20, true}});
  stage->Initialize();
  Cat* cat = Vehicle({12, 3});
  ASSERT_NE(cat, nullptr);
  // No step has run, so the vehicle is still at x = 12 and its front is already past the marker at
  // 10. Passing true instead gives the start, wherever the vehicle is.
  EXPECT_EQ(stage->GetRespawnPosition(cat, false).x, 20.0f);
  EXPECT_EQ(stage->GetRespawnPosition(cat, true), stage->CarStartPosition());
  Stage* fresh = MakeStage(30, {{10, true}});
  EXPECT_EQ(fresh->GetRespawnPosition(cat, false), fresh->CarStartPosition()) << "before Initialize: the start";
}

TEST_F(StageTest, StageTemplateLoadsFromADocument) {
  // The layout a stage template follows (see Stage.h).
  content.Write("Stages/Test.json", R"({
    "name": "Stage", "components": [
      {"type": "Stage", "startPivot": {"ref": "Stage/StartPivot", "component": "Transform"}, "failHeight": -12,
       "goalCollider": {"ref": "Stage/Goal/GoalTrigger", "component": "BoxCollider2D"},
       "goalAnimator": {"ref": "Stage/Goal", "component": "Animator"}}],
    "children": [
      {"name": "StartPivot", "transform": {"position": [0, 1]}},
      {"name": "Respawn2", "transform": {"position": [14, 2]},
       "components": [{"type": "EventPoint", "_eventType": "Respawn"}]},
      {"name": "Respawn1", "transform": {"position": [7, 2]},
       "components": [{"type": "EventPoint", "_eventType": "Respawn"}]},
      {"name": "Ground", "transform": {"position": [10, -0.5]},
       "components": [{"type": "BoxCollider2D", "size": [40, 1]}]},
      {"name": "Roof", "transform": {"position": [20, 3]},
       "components": [{"type": "BoxCollider2D", "size": [3, 0.5]}]},
      {"name": "Goal", "transform": {"position": [20, 0.5]},
       "components": [{"type": "Animator"}],
       "children": [{"name": "GoalTrigger",
                     "components": [{"type": "BoxCollider2D", "size": [0.6, 0.8], "isTrigger": true},
                                    {"type": "GimmickGoal"}]}]}
    ]
  })");
  auto tmpl = engine->assets().Load<TemplateAsset>("Stages/Test");
  ASSERT_NE(tmpl, nullptr) << engine->assets().lastError();
  // Instantiating the template's Stage component returns the matching component of the new copy,
  // whose references to the pivot, collider and animator are used below.
  Stage* stage = Instantiate(tmpl->root()->GetComponent<Stage>());
  ASSERT_NE(stage, nullptr);
  stage->Initialize();
  EXPECT_FLOAT_EQ(stage->FailHeight(), -12.0f);
  EXPECT_EQ(stage->CarStartPosition(), Vector3(0, 1, 0));
  EXPECT_EQ(stage->GoalPosition(), Vector3(20, 0.5f, 0));
  // The document lists the marker at 14 before the one at 7, so this order comes from Initialize.
  EXPECT_EQ(Xs(stage->respawnPositions()), (std::vector<float>{0, 7, 14}));
  EXPECT_TRUE(stage->EnabledGoalCollider()) << "the roof makes it a trigger goal";
  EXPECT_TRUE(stage->Validate().empty());
}

TEST_F(StageTest, ValidateNamesTheStageAndWhatIsWrong) {
  Stage* good = MakeStage(10);
  EXPECT_TRUE(good->Validate().empty());

  Stage* bad = MakeStage(10);
  bad->goalCollider = nullptr;
  // A fail height of 5 is above both the start and the goal at y = 0.5, so it yields two problems.
  // With the missing collider that makes three, in the order checked below.
  bad->failHeight = 5.0f;  // above the start at y = 1
  const auto problems = bad->Validate();
  ASSERT_EQ(problems.size(), 3u);
  // rfind with position 0 can match only at the beginning, so a result of 0 means the text starts
  // with the prefix.
  for (const std::string& p : problems) EXPECT_EQ(p.rfind("Stage TestStage: ", 0), 0u) << p;
  EXPECT_NE(problems[0].find("goalCollider"), std::string::npos);
  EXPECT_NE(problems[1].find("start"), std::string::npos);
  EXPECT_NE(problems[2].find("goal"), std::string::npos);

  // Initialize reports them and still works with what it has.
  Log::Clear();
  bad->Initialize();
  // The message reaches the log word for word as Validate returned it, once.
  EXPECT_EQ(Log::Count(problems[0]), 1u);
  EXPECT_FALSE(bad->EnabledGoalCollider());
}
}  // namespace
