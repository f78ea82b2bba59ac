#include <fstream>
#include <iterator>

#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "game/data/GameData.h"
#include "game/data/SpreadsheetDataManager.h"
#include "game/data/VeltaStorageManager.h"
#include "game/play/CatBody.h"
#include "tests/game/GameFixture.h"

namespace {
using T = InputEvent::Type;

class SkipAndGoalTest : public GameFixture {
 protected:
  // A stroke to the right from (x0, y), released at x1.
  void Stroke(float x0, float x1, float y, int steps = 10) {
    Push({Ev(T::PointerMove, x0, y), Ev(T::PointerDown, x0, y)});
    for (int i = 1; i <= steps; ++i) Push({Ev(T::PointerMove, x0 + (x1 - x0) * i / steps, y)});
    Push({Ev(T::PointerUp, x1, y)});
    Frames(steps + 2);
  }
  std::string Analytics() const {
    std::ifstream in(dataDir / "analytics.jsonl");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static Transform* Part(Cat* cat, size_t i) { return cat->carBodies.at(i)->transform(); }
};

// A skip in the middle of a path move moves the vehicle whole: nothing of
// the move goes on afterwards.
TEST_F(SkipAndGoalTest, SkipDuringAPathMoveEndsItCleanlyBeforeTheGoal) {
  for (CarState phase : {CarState::Lengthen, CarState::Shorten}) {
    SCOPED_TRACE(static_cast<int>(phase));
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(StartPlay());
    ASSERT_TRUE(WaitFor([&] { return gm()->cat()->IsDrawable(); }, 120));
    Stroke(150, 450, 500);  // six units to the right
    Cat* cat = gm()->cat();
    ASSERT_TRUE(WaitFor([&] { return cat->state == phase; }, 120));
    Frames(5);
    ASSERT_EQ(cat->state, phase);
    ASSERT_NE(gm()->strokeLine(), nullptr);

    gm()->OnSkipStage();
    const float goalX = gm()->stage()->GoalPosition().x + 4.0f;
    EXPECT_NE(cat->state, CarState::Lengthen);
    EXPECT_NE(cat->state, CarState::Shorten);
    EXPECT_TRUE(cat->joint->enabled());
    EXPECT_FALSE(cat->splineRenderer->enabled());
    EXPECT_EQ(gm()->strokeLine(), nullptr) << "the move's end action ran";
    for (size_t i : {0u, 1u}) {
      EXPECT_LT(Part(cat, i)->localPosition().magnitude(), 1e-4f) << "segment " << i;
      EXPECT_NEAR(Part(cat, i)->eulerAngles().z, 0.0f, 1e-3f) << "segment " << i;
    }

    Frames(120);
    EXPECT_EQ(cat->state, CarState::Stop) << "landed and stopped at the goal";
    EXPECT_NEAR(cat->FrontPosition().x, goalX, 0.5f) << "not dragged back along the old path";
    EXPECT_LT((Part(cat, 0)->position() - Part(cat, 1)->position()).magnitude(), 0.1f) << "one piece";
    EXPECT_TRUE(cat->joint->enabled());
    EXPECT_EQ(GameDataManager::GameData().stage, 2);
  }
}

TEST_F(SkipAndGoalTest, SkipOnTheTitleStartsPlayFirst) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_TRUE(gm()->tapToStart->activeSelf());
  gm()->OnSkipStage();
  EXPECT_FALSE(gm()->tapToStart->activeSelf()) << "the prompt does not stay over the result";
  EXPECT_TRUE(gm()->result->activeSelf());
  const std::string events = Analytics();
  const size_t start = events.find(R"("name":"Level_001","status":"start")");
  const size_t complete = events.find(R"("name":"Level_001","status":"complete")");
  ASSERT_NE(start, std::string::npos) << events;
  ASSERT_NE(complete, std::string::npos) << events;
  EXPECT_LT(start, complete);
  EXPECT_EQ(GameDataManager::GameData().stage, 2);
}

// After a goal nothing reopens play: not a clash, not a pending respawn, not
// a second goal report.
TEST_F(SkipAndGoalTest, OneGoalPerSceneAndAGoalCancelsAPendingRespawn) {
  struct Case {
    const char* name;
    bool fallFirst;  // the goal arrives while the respawn waits
    std::function<void(GameManager*)> afterGoal;
  } cases[] = {
      {"clash after a skip", false, [](GameManager* g) { g->cat()->Clash(); }},
      {"goal trigger after a skip", false, [](GameManager* g) { g->cat()->TriggerGoal(); }},
      {"goal during the respawn wait", true, [](GameManager*) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(StartPlay());
    if (c.fallFirst) {
      gm()->cat()->transform()->SetPosition(Vector3(0, gm()->stage()->FailHeight() - 2.0f, 0));
      Frames(2);
      ASSERT_EQ(gm()->gameState(), GameState::Respawn);
      gm()->Goal();
    } else {
      gm()->OnSkipStage();
    }
    c.afterGoal(gm());
    Frames(static_cast<int>(gm()->showFailDelay * 60) + 30);
    EXPECT_TRUE(gm()->isSuccess());
    EXPECT_TRUE(gm()->result->activeSelf());
    EXPECT_FALSE(gm()->drawArea->activeSelf()) << "play did not resume";
    EXPECT_EQ(GameDataManager::GameData().stage, 2) << "raised once";
  }
}

TEST_F(SkipAndGoalTest, GoalTriggerOutsidePlayIsIgnored) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  gm()->cat()->transform()->SetPosition(Vector3(0, gm()->stage()->FailHeight() - 2.0f, 0));
  Frames(2);
  ASSERT_EQ(gm()->gameState(), GameState::Respawn);
  gm()->cat()->TriggerGoal();
  EXPECT_FALSE(gm()->isSuccess());
  EXPECT_EQ(GameDataManager::GameData().stage, 1);
  Frames(static_cast<int>(gm()->showFailDelay * 60) + 2);
  EXPECT_EQ(gm()->gameState(), GameState::InGame) << "the respawn goes on";
}

TEST_F(SkipAndGoalTest, MissingMasterDataManagerIsReportedNotDereferenced) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  Object::DestroyImmediate(FindObjectOfType<SpreadsheetDataManager>());
  Log::Clear();
  const Ref<GameManager> before = gm();
  gm()->OnReset();
  ASSERT_TRUE(WaitFor([&] { return !before && gm() && gm()->gameState() == GameState::Title; }, 60));
  bool logged = false;
  for (const auto& line : Log::Recent()) logged = logged || line.text == "SpreadsheetDataManager is nothing.";
  EXPECT_TRUE(logged);
  EXPECT_EQ(gm()->stage(), nullptr);
  EXPECT_EQ(gm()->cat(), nullptr);
  gm()->OnSkipStage();
  EXPECT_TRUE(gm()->nextStageButton->gameObject()->activeSelf()) << "no skin table: straight to NEXT";
  EXPECT_EQ(GameDataManager::GameData().stage, 2);
}

TEST_F(SkipAndGoalTest, StageNumbersAreHeldToTheirRangeAndTheLastOneRepeats) {
  const std::pair<int, int> cases[] = {
      {2147483647, GameManager::MaxStage},
      {GameManager::MaxStage + 1, GameManager::MaxStage},
      {GameManager::MaxStage, GameManager::MaxStage},
      {-2147483647 - 1, 1},
  };
  for (auto [saved, played] : cases) {
    SCOPED_TRACE(saved);
    EraseSavedData();
    GameDataManager::GameData().stage = saved;
    GameDataManager::SaveGameData();
    ASSERT_NO_FATAL_FAILURE(Launch());
    EXPECT_EQ(gm()->stageTexts.at(0)->text(), std::to_string(played));
    EXPECT_NE(gm()->stage(), nullptr);
    gm()->OnSkipStage();
    EXPECT_EQ(GameDataManager::GameData().stage, std::min(played + 1, GameManager::MaxStage));
  }
}

// A cleared stage survives a close or a trip to the background, as NEXT
// would have stored it.
TEST_F(SkipAndGoalTest, ClearedStageIsSavedOnQuitAndInTheBackground) {
  struct Case {
    const char* name;
    std::function<void(Engine&)> leave;
  } cases[] = {
      {"quit", [](Engine& e) { e.Quit(); }},
      {"focus lost", [](Engine& e) { e.SetFocused(false); }},
      {"paused", [](Engine& e) { e.SetPaused(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EraseSavedData();
    GameDataManager::GameData().stage = 2;  // clearing 2 unlocks and equips skin 2
    GameDataManager::SaveGameData();
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(StartPlay());
    gm()->OnSkipStage();
    const std::string expected = GameDataManager::DecipherRecordText(GameDataManager::GetGameDataString());
    c.leave(host->engine());
    ASSERT_NO_FATAL_FAILURE(Launch());
    EXPECT_EQ(GameDataManager::GameData().stage, 3);
    EXPECT_EQ(GameDataManager::GameData().skinId, 2);
    EXPECT_EQ(GameDataManager::DecipherRecordText(GameDataManager::GetGameDataString()), expected)
        << "the record NEXT would have saved";
  }
}

TEST_F(SkipAndGoalTest, LeavingWithoutAGoalSavesNothing) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  host->engine().SetFocused(false);
  host->engine().Quit();
  EXPECT_FALSE(VeltaStorageManager::Exists(VeltaStorageFilename::Main_Data));
}
}  // namespace
