#include <filesystem>
#include <fstream>

#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "game/data/VeltaStorageManager.h"
#include "game/play/DebugOption.h"
#include "game/services/ResolutionAdjustment.h"
#include "game/services/ResultShareButton.h"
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
// The result panel's Share control: the picture leaves the panel's controls
// out, lands in the outbox, and a note says where.
TEST_F(GameFixture, ResultShareButtonSharesAPictureWithoutThePanelControls) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  gm()->OnSkipStage();
  ASSERT_TRUE(WaitFor([&] { return gm()->nextStageButton->gameObject()->activeInHierarchy(); }, 60 * 4));
  auto* shareButton = FindObjectOfType<ResultShareButton>();
  ASSERT_NE(shareButton, nullptr);
  ASSERT_TRUE(shareButton->gameObject()->activeInHierarchy());
  Tap(270, 215);  // the Share button, below Next
  ASSERT_TRUE(shareButton->busy()) << "the tap reached the button";
  ASSERT_TRUE(WaitFor([&] { return !shareButton->busy(); }, 30));

  EXPECT_TRUE(gm()->nextStageButton->gameObject()->activeSelf()) << "shown again after the capture";
  EXPECT_TRUE(shareButton->gameObject()->activeSelf());
  EXPECT_FALSE(gm()->getRewardSkinButton->gameObject()->activeSelf()) << "what was hidden before stays hidden";
  Text* note = shareButton->note.Get();
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->gameObject()->activeInHierarchy());
  EXPECT_NE(note->text().find((dataDir / "outbox").string()), std::string::npos) << note->text();

  int images = 0, messages = 0;
  for (const auto& e : std::filesystem::directory_iterator(dataDir / "outbox")) {
    if (e.path().extension() == ".png") {
      ++images;
      EXPECT_NE(note->text().find(e.path().filename().string()), std::string::npos) << note->text();
    }
    messages += e.path().extension() == ".json";
  }
  EXPECT_EQ(images, 1);
  EXPECT_EQ(messages, 1);

  std::ifstream in(dataDir / "ScreenShot.png", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Texture2D shot(1, 1);
  ASSERT_TRUE(shot.LoadImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
  // The button's blue (#3DA5FF, tinted a little by its state).
  const auto shareBlue = [](Color32 c) { return c.r < 90 && c.g > 130 && c.g < 190 && c.b > 200; };
  EXPECT_FALSE(shareBlue(shot.GetPixel32(270, 215))) << "the Share button is not in the picture";
  auto* render = host->engine().GetSystem<RenderSystem>();
  render->RequestFrameCapture();
  Frames(1);
  EXPECT_TRUE(shareBlue(render->capturedFrame().at(270, 215))) << "but it is on the screen";

  // The note goes after its few seconds.
  Frames(60 * 5);
  EXPECT_FALSE(note->gameObject()->activeSelf());
}
}  // namespace
