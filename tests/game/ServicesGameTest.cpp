#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "game/data/VeltaStorageManager.h"
#include "game/play/DebugOption.h"
#include "game/services/ResolutionAdjustment.h"
#include "game/services/ResultShareButton.h"
#include "game/services/ScreenShotManager.h"
#include "game/services/ShareManager.h"
#include "game/services/TimeValidator.h"
#include "game/shell/TransitionManager.h"
#include "tests/game/GameFixture.h"
#include "tests/platform/TempFolder.h"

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

// A folder this process cannot write to, root included: a read-only bind
// mount for root (mode bits do not stop it), the mode bits otherwise.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::filesystem::path dir) : dir_(std::move(dir)) {
    if (geteuid() == 0) {
      mounted_ = mount(dir_.c_str(), dir_.c_str(), nullptr, MS_BIND, nullptr) == 0;
      if (mounted_ && mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        umount2(dir_.c_str(), MNT_DETACH);
        mounted_ = false;
      }
      ok_ = mounted_;
    } else {
      ok_ = chmod(dir_.c_str(), 0555) == 0;
    }
  }
  ~ReadOnlyFolder() {
    if (mounted_)
      umount2(dir_.c_str(), MNT_DETACH);
    else if (ok_)
      chmod(dir_.c_str(), 0755);
  }
  bool ok() const { return ok_; }

 private:
  std::filesystem::path dir_;
  bool mounted_ = false, ok_ = false;
};

// A share whose picture cannot be taken afresh ends with a note, the button
// free again, and nothing in the outbox: never a wait without end, and never
// an old ScreenShot.png passed off as the new one.
TEST_F(GameFixture, ShareWithoutAFreshPictureSaysSoAndSharesNothing) {
  namespace fs = std::filesystem;
  const std::string oldPicture = "the picture of an earlier share";
  struct Case {
    const char* name;
    bool readOnly;            // the data folder is made read-only before the tap
    bool old;                 // an earlier ScreenShot.png is there
    std::function<void()> fault;
  } cases[] = {
      {"the picture's folder is a file", false, false,
       [&] {
         std::ofstream(dataDir / "blocked") << "a file";
         ScreenShotManager::Instance()->shareImageFileName = "blocked/ScreenShot.png";
       }},
      {"a folder with a file in it where the picture goes", false, false,
       [&] {
         fs::create_directories(dataDir / "ScreenShot.png");
         std::ofstream(dataDir / "ScreenShot.png" / "keep") << "kept";
       }},
      {"read-only data folder", true, false, {}},
      {"read-only data folder holding an old picture", true, true, {}},
  };
  // The outbox lies outside the data folder, so that it stays writable.
  TempFolder outbox;
  ShareManager::SetTargetFactory([&](ShareTarget::ResultCallback result) {
    return std::make_unique<OutboxShareTarget>(std::move(result), outbox.path());
  });
  struct ResetFactory {
    ~ResetFactory() { ShareManager::SetTargetFactory({}); }
  } resetFactory;
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  gm()->OnSkipStage();
  ASSERT_TRUE(WaitFor([&] { return gm()->nextStageButton->gameObject()->activeInHierarchy(); }, 60 * 4));
  auto* shareButton = FindObjectOfType<ResultShareButton>();
  ASSERT_NE(shareButton, nullptr);
  Text* note = shareButton->note.Get();
  ASSERT_NE(note, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dataDir / "ScreenShot.png");
    fs::remove(dataDir / "blocked");
    ScreenShotManager::Instance()->shareImageFileName = "ScreenShot.png";
    note->SetText("");
    note->gameObject()->SetActive(false);
    if (c.old) std::ofstream(dataDir / "ScreenShot.png") << oldPicture;
    if (c.fault) c.fault();
    std::optional<ReadOnlyFolder> readOnly;
    if (c.readOnly) {
      readOnly.emplace(dataDir);
      if (!readOnly->ok()) {
        ADD_FAILURE() << "cannot make the data folder read-only here";
        continue;
      }
    }
    Tap(270, 215);  // the Share button
    ASSERT_TRUE(WaitFor([&] { return !shareButton->busy(); }, 30)) << "the share waits for ever";
    EXPECT_TRUE(note->gameObject()->activeInHierarchy());
    EXPECT_EQ(note->text(), "Could not share the picture");
    EXPECT_TRUE(gm()->nextStageButton->gameObject()->activeSelf()) << "the panel's controls are back";
    readOnly.reset();
    for (const auto& e : fs::directory_iterator(outbox.path()))
      ADD_FAILURE() << "shared anyway: " << e.path();
    if (c.old) {
      std::ifstream in(dataDir / "ScreenShot.png", std::ios::binary);
      EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), oldPicture);
    }
  }
}
}  // namespace
