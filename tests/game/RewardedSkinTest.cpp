/*
 * Follows a rewarded video from the tap on a skin cell to the saved record, with the test itself
 * playing the ad network's callbacks. The setup helper writes a record, boots the game and opens
 * the list; each test then taps the cell, fires opened, rewarded or closed by hand, and runs
 * frames in between so the game can react. Results are read from the live record, the cells, the
 * vehicles and the data folder. Reading the saved state drops the data in memory, so it is the
 * last step of a test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/ManualAdNetwork.h"
#include "game/data/GameData.h"
#include "game/data/VeltaStorageManager.h"
#include "game/skins/SkinListDialogManager.h"
#include "tests/game/GameFixture.h"

namespace {
// The whole game on the hand-driven ad network, with the skin list open at a
// stage where Calico (4) is earned but not owned: its cell shows the badge.
class RewardedSkinTest : public GameFixture {
 protected:
  static constexpr int Calico = 4;

  // A failed ASSERT returns only from the function it stands in, so callers wrap this in
  // ASSERT_NO_FATAL_FAILURE to stop before using a null network or cell.
  void LaunchWithTheListOpen() {
    GameData& d = GameDataManager::GameData();
    d.stage = 8;
    for (int id : {1, 2, 3}) d.AddSkin(id);
    d.skinId = 2;
    d.newSkinIdList.clear();
    GameDataManager::SaveGameData();
    beforeBoot = [this] {
      auto n = std::make_unique<ManualAdNetwork>();
      // The raw pointer has to be taken before the move, which leaves n empty.
      network = n.get();
      AdNetwork::Install(std::move(n));
    };
    ASSERT_NO_FATAL_FAILURE(Launch());
    const Vector3 b = gm()->skinListButton->transform()->position();
    Tap(b.x, b.y);
    ASSERT_TRUE(WaitFor([&] { return dialog() != nullptr; }, 10));
    Frames(2);
    ASSERT_NE(Cell(Calico), nullptr);
    ASSERT_TRUE(Cell(Calico)->HasAdIcon());
  }
  // Searched anew on each call, so it turns null once the dialog is gone; the waits for opening
  // and closing rely on that.
  SkinListDialogManager* dialog() const { return FindObjectOfType<SkinListDialogManager>(); }
  // Needs the list open, since dialog() is dereferenced. Null when no cell has the id.
  SkinNode* Cell(int id) const {
    for (const Ref<SkinNode>& n : dialog()->nodeList())
      if (n && n->Id() == id) return n.Get();
    return nullptr;
  }
  void TapTheBadgeCell() {
    const Vector3 p = Cell(Calico)->transform()->position();
    Tap(p.x, p.y);
  }
  // The data folder's files but the measurement logs, which run on by themselves.
  std::map<std::string, std::string> Files() const {
    // Keyed by path with the full contents as value, so comparing two maps catches added, removed
    // and changed files alike.
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dataDir)) {
      if (!e.is_regular_file() || e.path().extension() == ".jsonl") continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      out[e.path().string()] = bytes.str();
    }
    return out;
  }
  // What a new process would read from the data folder.
  static GameData Saved() {
    // Without dropping both, the live record could answer and hide a missing save.
    GameDataManager::Unload();
    VeltaStorageManager::Reset();
    return GameDataManager::GameData();
  }
  void ExpectUnchanged(const char* why) {
    SCOPED_TRACE(why);
    EXPECT_FALSE(GameDataManager::GameData().HasSkin(Calico));
    EXPECT_EQ(GameDataManager::GameData().skinId, 2);
    EXPECT_TRUE(Cell(Calico)->HasAdIcon());
    EXPECT_FALSE(Cell(Calico)->IsSelected());
  }

  // Not owned; set while the game launches.
  ManualAdNetwork* network = nullptr;
};

TEST_F(RewardedSkinTest, NoVideoOrAnEarlyCloseChangesNothingAndTheRewardGivesTheSkin) {
  ASSERT_NO_FATAL_FAILURE(LaunchWithTheListOpen());

  // Nothing to show: the offer ends at once.
  network->rewardedAvailable = false;
  TapTheBadgeCell();
  EXPECT_EQ(network->Count("ShowRewardedVideo"), 0);
  Frames(2);
  ExpectUnchanged("no video");

  // Closed before the reward: after the wait for a late reward, nothing.
  const auto before = Files();
  network->rewardedAvailable = true;
  TapTheBadgeCell();
  // The count runs on through the whole test: 0 after the refused offer, 1 here, 2 after the next
  // tap.
  ASSERT_EQ(network->Count("ShowRewardedVideo"), 1) << "the badge's tap offers the video";
  network->RewardedVideoOpened();
  Frames(2);
  EXPECT_EQ(Time::timeScale(), 0.0f) << "the game stands still under the video";
  network->RewardedVideoClosed();
  // The wait for a late reward has to run out within these 70 frames.
  Frames(70);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  ExpectUnchanged("closed early");
  EXPECT_EQ(Files(), before) << "nothing saved";

  // Watched to the end: the skin is the player's, chosen and saved.
  TapTheBadgeCell();
  ASSERT_EQ(network->Count("ShowRewardedVideo"), 2);
  network->RewardedVideoOpened();
  Frames(2);
  // Rewarded before closed, so three frames are enough and no late reward is waited for.
  network->RewardedVideoRewarded();
  network->RewardedVideoClosed();
  Frames(3);
  GameData& record = GameDataManager::GameData();
  EXPECT_TRUE(record.HasSkin(Calico));
  EXPECT_EQ(record.skinId, Calico);
  SkinNode* cell = Cell(Calico);
  ASSERT_NE(cell, nullptr);
  EXPECT_FALSE(cell->HasAdIcon()) << "the cell is owned now";
  EXPECT_FALSE(cell->IsLocked());
  EXPECT_TRUE(cell->IsSelected());
  EXPECT_FALSE(Cell(2)->IsSelected());
  ASSERT_NE(dialog()->skin(), nullptr);
  EXPECT_EQ(dialog()->skin()->gameObject()->name(), "Calico(Clone)") << "the preview";
  EXPECT_EQ(gm()->cat()->gameObject()->name(), "Calico(Clone)") << "the play vehicle";
  EXPECT_EQ(network->Count("ShowRewardedVideo"), 2) << "a tap on the owned cell offers nothing";

  const GameData saved = Saved();
  EXPECT_TRUE(saved.HasSkin(Calico));
  EXPECT_EQ(saved.skinId, Calico);
}

TEST_F(RewardedSkinTest, ARewardThatArrivesAfterTheListClosedStillGivesAndChoosesTheSkin) {
  ASSERT_NO_FATAL_FAILURE(LaunchWithTheListOpen());
  network->rewardedAvailable = true;
  TapTheBadgeCell();
  network->RewardedVideoOpened();
  Frames(2);
  // The back key reaches the list under the video.
  InputEvent esc;
  esc.type = InputEvent::Type::KeyDown;
  esc.key = KeyCode::Escape;
  Push({esc});
  ASSERT_TRUE(WaitFor([&] { return dialog() == nullptr; }, 10));
  network->RewardedVideoRewarded();
  network->RewardedVideoClosed();
  Frames(3);
  // Only the record and the play vehicle are checked, as the cells went with the dialog.
  EXPECT_TRUE(GameDataManager::GameData().HasSkin(Calico));
  EXPECT_EQ(GameDataManager::GameData().skinId, Calico);
  EXPECT_EQ(gm()->cat()->gameObject()->name(), "Calico(Clone)");
  EXPECT_TRUE(Saved().HasSkin(Calico));
}
}  // namespace
