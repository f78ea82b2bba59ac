#include "engine/render/RenderSystem.h"
#include "game/play/DebugOption.h"
#include "engine/render/Screen.h"
#include "game/services/ResolutionAdjustment.h"
#include "game/services/TimeValidator.h"
#include "game/shell/TransitionManager.h"
#include "tests/game/GameFixture.h"

namespace {
// A slow machine's stored factor from an earlier run: the next launch draws
// smaller from its first stage on, and only once per run.
TEST_F(GameFixture, RelaunchWithASavedRateRendersAtTheLowerScale) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);

  VeltaStorageManager::Save<float>(VeltaStorageFilename::Settings_Data, ResolutionAdjustment::SavedRateTag, 0.8f);
  ASSERT_NO_FATAL_FAILURE(Launch());
  auto* render = host->engine().GetSystem<RenderSystem>();
  render->RequestFrameCapture();
  Frames(1);
  EXPECT_EQ(render->capturedFrame().width, 432);
  EXPECT_EQ(render->capturedFrame().height, 768);
  EXPECT_EQ(Screen::currentResolution().width, 540) << "the window keeps its size";

  TransitionManager::Instance()->LoadScene(GameScenes::Main);
  ASSERT_TRUE(WaitFor([&] { return gm() && gm()->gameState() == GameState::Title; }, 30));
  Frames(200);  // long enough for the new scene's measurement at 60 frames per second
  TransitionManager::Instance()->LoadScene(GameScenes::Main);
  Frames(3);
  EXPECT_EQ(Screen::width(), 432) << "the stored factor is applied once per run; 60 per second keeps it";
  EXPECT_EQ(Screen::height(), 768);
}

// Tests never reach real time servers: the test programs start offline.
TEST_F(GameFixture, TimeValidatorRunsFromTheStartAndReportsOffline) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  TimeValidator* v = TimeValidator::Instance();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->state, TimeValidateState::Failed);
  EXPECT_EQ(v->result, TimeValidationResult::OffLine);
  EXPECT_NE(DebugOptionManager::LinesText().find("time check: Failed OffLine"), std::string::npos)
      << DebugOptionManager::LinesText();
}
}  // namespace
