/*
 * Follows the game's main loop from title to play, stroke, fall, goal and next stage, and checks
 * what survives a relaunch. Input is queued one batch per frame and takes effect only when frames
 * are run. Tests that need a given record set it in GameDataManager and save it before Launch,
 * because Launch drops the process state and the game then reads the file. OnSkipStage serves as
 * the quick way to clear a stage, and OnNextStage after it stores the progress and loads the next
 * title.
 */
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/data/Const.h"
#include "game/data/GameData.h"
#include "game/data/SpreadsheetDataManager.h"
#include "game/data/StageData.h"
#include "tests/game/GameFixture.h"

namespace {
using T = InputEvent::Type;

std::string StageText(GameManager* gm) { return gm->stageTexts.at(0)->text(); }

TEST_F(GameFixture, NewRecordLoadsStageOneAndATapOnNoControlStartsPlay) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NE(gm(), nullptr);
  ASSERT_NE(gm()->stage(), nullptr);
  ASSERT_NE(gm()->cat(), nullptr);
  EXPECT_EQ(gm()->stage()->gameObject()->name(), "Stage001(Clone)");
  EXPECT_EQ(StageText(gm()), "1");
  EXPECT_FALSE(gm()->skinListButton->gameObject()->activeSelf()) << "hidden before stage 2";
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  EXPECT_TRUE(gm()->drawArea->activeSelf());
  EXPECT_FALSE(gm()->tapToStart->activeSelf());
}

TEST_F(GameFixture, TapOnAControlInTheTitleDoesNotStartPlay) {
  // The stage has to be saved, not just set, to outlive the reset in Launch. Stage 2 is the first
  // at which the skins button shows.
  GameDataManager::GameData().stage = 2;
  GameDataManager::SaveGameData();
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_TRUE(gm()->skinListButton->gameObject()->activeSelf());
  // The skins button sits at the bottom centre of the screen.
  const Vector3 p = gm()->skinListButton->transform()->position();
  Tap(p.x, p.y);
  EXPECT_EQ(gm()->gameState(), GameState::Title);
}

TEST_F(GameFixture, ShortStrokeIsDroppedAndLongStrokeEndsByItselfInSlowMotion) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  // 30 pixels at 50 pixels per unit: 0.6 units, under the 1-unit minimum.
  Push({Ev(T::PointerMove, 200, 400), Ev(T::PointerDown, 200, 400)});
  Push({Ev(T::PointerMove, 215, 400)});
  Push({Ev(T::PointerMove, 230, 400)});
  // One frame for each of the three batches: the press and two moves.
  Frames(3);
  EXPECT_TRUE(gm()->isTapping());
  EXPECT_FLOAT_EQ(Time::timeScale(), gm()->slowTimeScale);
  EXPECT_NE(gm()->strokeLine(), nullptr);
  Push({Ev(T::PointerUp, 230, 400)});
  // Cleared after the release is queued but before it is processed, so the log searched below
  // holds only what those two frames wrote.
  Log::Clear();
  Frames(2);
  EXPECT_FALSE(gm()->isDraw());
  EXPECT_EQ(gm()->strokeLine(), nullptr);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  bool logged = false;
  for (const auto& line : Log::Recent()) {
    std::istringstream s(line.text);
    float v = 0;
    // Accepts only a line that is a bare number: "0.6" reads to the end of the text, while "0.6
    // units" leaves characters behind and is passed over. The range brackets the expected 0.6
    // units.
    if (s >> v && s.eof() && v > 0.5f && v < 1.0f) logged = true;
  }
  EXPECT_TRUE(logged) << "the dropped stroke's length is logged";

  // A long zigzag held down: it ends once 20 units are drawn.
  Push({Ev(T::PointerMove, 100, 300), Ev(T::PointerDown, 100, 300)});
  // Each move crosses 340 pixels, or 6.8 units, so the third one brings the path to about 20.4 and
  // over the limit. No release is ever queued, so only the length can end the stroke.
  for (int i = 0; i < 40; ++i) Push({Ev(T::PointerMove, i % 2 ? 100.0f : 440.0f, 300.0f + i)});
  // Handles the press alone; the 40 moves are left for the next call.
  Frames(1);
  EXPECT_TRUE(gm()->isTapping());
  Frames(40);
  EXPECT_FALSE(gm()->isTapping()) << "the stroke ended without a release";
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameFixture, AStrokePointThatCannotBeSampledEndsTheStroke) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  Push({Ev(T::PointerMove, 200, 400), Ev(T::PointerDown, 200, 400)});
  Push({Ev(T::PointerMove, 260, 420)});
  Frames(2);
  ASSERT_TRUE(gm()->isTapping());
  Log::Clear();
  Push({Ev(T::PointerMove, 1e30f, 1e30f)});
  Frames(30);  // the finger stays down
  EXPECT_FALSE(gm()->isTapping());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "slow motion ends with the stroke";
  size_t warnings = 0;
  for (const auto& e : Log::Recent()) {
    EXPECT_NE(e.level, LogLevel::Error) << e.text;
    // Adds 1 for each matching warning. Exactly one in 30 frames shows that the stroke stopped at
    // the bad point instead of trying it again on every frame.
    warnings += e.level == LogLevel::Warning && e.text.find("too far to sample") != std::string::npos;
  }
  EXPECT_EQ(warnings, 1u);
  EXPECT_EQ(gm()->gameState(), GameState::InGame);
}

TEST_F(GameFixture, FallRespawnsAtTheNextRespawnPointAfterTheDelay) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  Cat* cat = gm()->cat();
  Stage* stage = gm()->stage();
  // Asked for before the cat is moved, so it reflects where the cat stood before the fall.
  const Vector3 expected = stage->GetRespawnPosition(cat, false);
  cat->transform()->SetPosition(Vector3(cat->transform()->position().x, stage->FailHeight() - 2.0f, 0));
  Frames(2);
  EXPECT_EQ(gm()->gameState(), GameState::Respawn);
  EXPECT_FALSE(gm()->drawArea->activeSelf());
  // Turns the delay into frames at 60 per second, with two more to cover the truncation: 1.5 s
  // would give 92.
  Frames(static_cast<int>(gm()->showFailDelay * 60) + 2);
  EXPECT_EQ(gm()->gameState(), GameState::InGame);
  // The cat is fetched from the manager again, so the check does not rely on the earlier pointer
  // still being the current cat.
  EXPECT_NEAR(gm()->cat()->transform()->position().x, expected.x, 0.05);
}

TEST_F(GameFixture, SkipDuringTheRespawnWaitCancelsTheRespawn) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  Stage* stage = gm()->stage();
  gm()->cat()->transform()->SetPosition(Vector3(0, stage->FailHeight() - 2.0f, 0));
  Frames(2);
  ASSERT_EQ(gm()->gameState(), GameState::Respawn);
  gm()->OnSkipStage();
  // Two seconds, which must stay longer than showFailDelay: a respawn still pending would put the
  // state back to InGame within that time.
  Frames(120);
  EXPECT_EQ(gm()->gameState(), GameState::Respawn) << "the skip does not change the state";
  EXPECT_TRUE(gm()->isSuccess());
  EXPECT_TRUE(gm()->result->activeSelf());
  // The clear advances the record at once, before OnNextStage is called.
  EXPECT_EQ(GameDataManager::GameData().stage, 2);
}

TEST_F(GameFixture, GoalUnlocksTheSkinWhoseValueWasReachedAndNextStageSaves) {
  // Stage 2 cleared reaches the first stage-unlocked skin (value 2).
  GameDataManager::GameData().stage = 2;
  GameDataManager::SaveGameData();
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  gm()->OnSkipStage();
  // Refers to the record of this process, so it must not be used after the Launch below; the last
  // check asks for the record again.
  GameData& data = GameDataManager::GameData();
  EXPECT_EQ(data.stage, 3);
  EXPECT_TRUE(data.HasSkin(2));
  EXPECT_EQ(data.skinId, 2) << "the unlocked skin is equipped";
  EXPECT_FALSE(gm()->getRewardSkinButton->gameObject()->activeSelf()) << "only after the progress display";
  // The reward button takes the place of the next-stage button, and comes only once the progress
  // display is through, within four seconds.
  EXPECT_TRUE(WaitFor([&] { return gm()->getRewardSkinButton->gameObject()->activeSelf(); }, 60 * 4));
  EXPECT_TRUE(gm()->skinProgress->gameObject()->activeSelf());
  EXPECT_FALSE(gm()->nextStageButton->gameObject()->activeSelf());

  gm()->OnNextStage();
  Frames(3);
  ASSERT_EQ(gm()->gameState(), GameState::Title);
  EXPECT_EQ(StageText(gm()), "3");
  Launch();  // a new process reads what was saved
  EXPECT_EQ(StageText(gm()), "3");
  EXPECT_EQ(GameDataManager::GameData().skinId, 2);
}

TEST_F(GameFixture, NextStageWithoutAGoalDoesNotSave) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  gm()->OnNextStage();
  Frames(3);
  // The relaunch reads the record from disk, so stage 1 here shows that the call stored no
  // progress.
  ASSERT_NO_FATAL_FAILURE(Launch());
  EXPECT_EQ(StageText(gm()), "1");
  EXPECT_EQ(gm()->stage()->gameObject()->name(), "Stage001(Clone)");
}

TEST_F(GameFixture, ProgressionEventsReachTheAnalyticsFile) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  gm()->OnSkipStage();
  // Read while the game is still running, so each event has to be in the file by the time the skip
  // returns. The searches also need name and status side by side, without spaces.
  std::ifstream in(dataDir / "analytics.jsonl");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find(R"("name":"Level_001","status":"start")"), std::string::npos) << all;
  EXPECT_NE(all.find(R"("name":"Level_001","status":"complete")"), std::string::npos) << all;
}

TEST_F(GameFixture, StagesPastTheTableRepeatTheSameChoice) {
  GameDataManager::GameData().stage = 1000;
  GameDataManager::SaveGameData();
  ASSERT_NO_FATAL_FAILURE(Launch());
  // The stage chosen for a number past the table must depend on the saved number, not on anything
  // that differs between runs.
  const std::string first = gm()->stage()->gameObject()->name();
  ASSERT_NO_FATAL_FAILURE(Launch());
  EXPECT_EQ(gm()->stage()->gameObject()->name(), first);
  EXPECT_EQ(GameManager::StageRowIndex(1000, 15), GameManager::StageRowIndex(1000, 15));
}

// Played on from the last stage of the real table with SKIP and NEXT: each
// repeat is a later stage and none of the last five played.
TEST_F(GameFixture, AfterTheLastStageTheRepeatKeepsClearOfTheLastFivePlayed) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  // The table is available only after a launch, hence the extra one before the record is set.
  const size_t count = SpreadsheetDataManager::Instance()->GetBaseDataList<StageData>(Const::StageDataSheet).size();
  // With 30 rows the later half is 16 to 30; taking away the last five still leaves ten to choose
  // from.
  ASSERT_GE(count, 30u);
  auto nameOf = [](size_t n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Stage%03zu(Clone)", n);
    return std::string(buf);
  };
  GameDataManager::GameData().stage = static_cast<int>(count);
  GameDataManager::SaveGameData();
  ASSERT_NO_FATAL_FAILURE(Launch());
  std::vector<std::string> played;
  // Seeds the history with the table's last five stages as if they had been played, which also
  // keeps end() - 5 valid from the first repeat on.
  for (size_t n = count - 4; n <= count; ++n) played.push_back(nameOf(n));
  ASSERT_EQ(gm()->stage()->gameObject()->name(), played.back());
  std::vector<std::string> later;
  for (size_t n = count / 2 + 1; n <= count; ++n) later.push_back(nameOf(n));
  for (int repeat = 1; repeat <= 8; ++repeat) {
    SCOPED_TRACE(repeat);
    gm()->OnSkipStage();
    gm()->OnNextStage();
    ASSERT_TRUE(WaitFor([&] { return gm() && gm()->gameState() == GameState::Title && gm()->stage(); }, 300));
    // The label keeps counting past the table even though the stage is a repeat: with 30 rows the
    // first one shows "31".
    ASSERT_EQ(StageText(gm()), std::to_string(count + repeat));
    const std::string name = gm()->stage()->gameObject()->name();
    EXPECT_NE(std::find(later.begin(), later.end(), name), later.end()) << name << " is not a later stage";
    // The window slides, since each repeat is added to the history: later rounds are checked
    // against earlier repeats too.
    EXPECT_EQ(std::find(played.end() - 5, played.end(), name), played.end()) << name << " was among the last five";
    played.push_back(name);
  }
}

TEST_F(GameFixture, HostileRecordsStillPlay) {
  struct Case {
    int stage, skin;
    const char* expectedStageText;
  } cases[] = {{0, 1, "1"}, {-7, 1, "1"}, {1, 999, "1"}};
  // A stage of zero or below must play as stage 1, and an unknown skin must still yield a cat.
  for (const auto& c : cases) {
    ForgetProcessState();
    GameDataManager::GameData().stage = c.stage;
    GameDataManager::GameData().skinId = c.skin;
    GameDataManager::SaveGameData();
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NE(gm(), nullptr);
    EXPECT_EQ(StageText(gm()), c.expectedStageText) << c.stage;
    EXPECT_NE(gm()->cat(), nullptr) << "skin " << c.skin << " falls back to a skin of the table";
    EXPECT_NE(gm()->stage(), nullptr);
  }
}
}  // namespace
