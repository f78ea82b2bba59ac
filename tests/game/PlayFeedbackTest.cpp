/*
 * Checks sound and vibration by recording what the mixer starts and what a fake phone is asked to
 * do. LaunchAt saves a record, launches the game and then attaches both recorders, so sounds from
 * the launch itself are not in the list. Clips are stored as "Group/Name" in the order they were
 * heard, which lets a test compare positions to prove which came first. The tests follow a stroke
 * up to its landing, a fall with each sound switch, the goal with its skin reward, and the skin
 * list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/FakeAndroidHost.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"
#include "game/data/GameData.h"
#include "game/skins/PageScrollView.h"
#include "game/skins/SkinListDialogManager.h"
#include "tests/game/GameFixture.h"

namespace {
using T = InputEvent::Type;

// The whole game with what the mixer really played and what a phone's
// vibrator was asked. The mixer's start tap reports a clip when it is first
// heard, so a muted or disabled channel reports nothing.
class PlayFeedbackTest : public GameFixture {
 protected:
  // Runs before the base destructor resets the host, so the fake phone is taken out while the game
  // still exists. The test on phone skips this when LaunchAt never got that far.
  ~PlayFeedbackTest() override {
    if (phone) HostBridge::Install(nullptr);
  }
  // The record must be saved before Launch, which forgets the one in memory. The tap is set after
  // it, because each launch builds a new host and with it a new mixer.
  void LaunchAt(int stage, std::vector<int> owned = {1}, int chosen = 1) {
    GameData& d = GameDataManager::GameData();
    d.stage = stage;
    for (int id : owned) d.AddSkin(id);
    d.skinId = chosen;
    d.newSkinIdList.clear();
    GameDataManager::SaveGameData();
    ASSERT_NO_FATAL_FAILURE(Launch());
    host->engine().GetSystem<AudioSystem>()->mixer().SetStartTap([this](const AudioClip& c, AudioGroup g) {
      heard.push_back(std::string(AudioGroupName(g)) + "/" + c.name());
    });
    // API 25: every pattern is a plain vibration of its length.
    auto p = std::make_unique<FakeAndroidHost>();
    p->apiLevel = 25;
    // Kept as a plain pointer for the checks, since Install takes over ownership on the next line.
    phone = p.get();
    HostBridge::Install(std::move(p));
  }
  // Position of the first report of what ("Effects/Land"), -1 if none.
  int At(const std::string& what) const {
    // Only the first report counts. With "Effects/Tap" and then "Effects/Draw" heard, the results
    // are 0 and 1, so a larger result means first heard later.
    auto it = std::find(heard.begin(), heard.end(), what);
    return it == heard.end() ? -1 : static_cast<int>(it - heard.begin());
  }
  int Count(const std::string& what) const { return static_cast<int>(std::count(heard.begin(), heard.end(), what)); }
  bool Vibrated(const std::string& what) const {
    // The whole string must match, so "vibrate 10" is not found in "vibrate 100".
    return std::find(phone->vibrations.begin(), phone->vibrations.end(), what) != phone->vibrations.end();
  }
  bool ScratchRuns() const { return SoundManager::Instance()->seLoopSourceDic().count("Se/Draw") > 0; }
  void DropTheVehicle() {
    Cat* cat = gm()->cat();
    // Two units below the height at which the stage counts a fall. Nothing happens until frames
    // are run.
    cat->transform()->SetPosition(Vector3(cat->transform()->position().x, gm()->stage()->FailHeight() - 2.0f, 0));
  }
  template <class C>
  C* Named(const std::string& name) {
    C* found = nullptr;
    host->engine().ForEachObject(
        [&](GameObject* g) {
          // An object with the right name but without the component leaves found null, so the
          // search goes on to the next one of that name.
          if (!found && g->name() == name) found = g->GetComponent<C>();
        },
        true);
    return found;
  }

  std::vector<std::string> heard;
  FakeAndroidHost* phone = nullptr;
};

TEST_F(PlayFeedbackTest, AStrokeScratchesWhileDrawnThenStretchesContractsAndLands) {
  ASSERT_NO_FATAL_FAILURE(LaunchAt(1));
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  Frames(1);
  EXPECT_GE(At("Effects/Tap"), 0) << "the title tap";
  // Wait until the vehicle drives on the ground, then draw up and forward.
  ASSERT_TRUE(WaitFor([&] { return gm()->cat()->IsDrawable(); }, 120));
  Push({Ev(T::PointerMove, 200, 400), Ev(T::PointerDown, 200, 400)});
  for (int i = 1; i <= 8; ++i) Push({Ev(T::PointerMove, 200.0f + 12.0f * i, 400.0f + 20.0f * i)});
  // One frame for the pen-down batch and eight for the moves, which end at 200 + 96 and 400 + 160,
  // the point of the later release.
  Frames(9);
  ASSERT_TRUE(gm()->isTapping());
  EXPECT_GE(At("Effects/Draw"), 0) << "the scratch while the finger is down";
  EXPECT_TRUE(ScratchRuns());
  EXPECT_EQ(At("Effects/StrokeAccepted"), -1);
  Push({Ev(T::PointerUp, 296, 560)});
  Frames(2);
  EXPECT_FALSE(ScratchRuns()) << "the scratch stops with the stroke";
  // Draw was already found at 0 or later, so this also proves that the accepted sound was heard at
  // all.
  EXPECT_GT(At("Effects/StrokeAccepted"), At("Effects/Draw"));
  ASSERT_TRUE(WaitFor([&] { return At("Effects/Land") >= 0; }, 60 * 5)) << "the vehicle came down again";
  EXPECT_GT(At("Effects/Contract"), At("Effects/StrokeAccepted"));
  // At looks at the first landing only, so this also fails if a landing was heard before the
  // stroke ended.
  EXPECT_GT(At("Effects/Land"), At("Effects/Contract"));
  EXPECT_GE(At("Effects/Stretch"), 0) << "the stretch animation's own sound";
  EXPECT_EQ(Count("Effects/Draw"), 1) << "one loop, not one per frame";
  EXPECT_TRUE(Vibrated("vibrate 10")) << "a light tick on landing";
}

TEST_F(PlayFeedbackTest, FallCriesAndRespawnLandsWithEachChannelsSwitch) {
  struct Case {
    bool effects, voice;
  };
  for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(std::string("effects ") + (c.effects ? "on" : "off") + ", voice " + (c.voice ? "on" : "off"));
    heard.clear();
    ASSERT_NO_FATAL_FAILURE(LaunchAt(1));
    SoundManager::Instance()->SaveEnabledSE(c.effects);
    SoundManager::Instance()->SaveEnabledVoice(c.voice);
    ASSERT_NO_FATAL_FAILURE(StartPlay());
    ASSERT_TRUE(WaitFor([&] { return gm()->cat()->IsDrawable(); }, 120));
    // Drops the sounds of the start, so the checks below cover only the stroke, the fall and the
    // respawn.
    heard.clear();
    // A stroke is being drawn when the vehicle drops off the course.
    Push({Ev(T::PointerMove, 200, 400), Ev(T::PointerDown, 200, 400)});
    Push({Ev(T::PointerMove, 230, 420)});
    Frames(2);
    ASSERT_TRUE(gm()->isTapping());
    // Holds in all three cases: the loop source exists even with effects off, it is just not
    // heard.
    EXPECT_EQ(ScratchRuns(), true);
    DropTheVehicle();
    Frames(2);
    ASSERT_EQ(gm()->gameState(), GameState::Respawn);
    EXPECT_FALSE(ScratchRuns()) << "the fall ends the scratch though the finger stays down";
    EXPECT_EQ(At("Effects/Fall") >= 0, c.effects);
    EXPECT_EQ(At("Voice/MeowFall") >= 0, c.voice);
    EXPECT_TRUE(Vibrated("vibrate 80")) << "a double buzz, whatever the sound switches say";
    Push({Ev(T::PointerUp, 230, 420)});
    ASSERT_TRUE(WaitFor([&] { return gm()->gameState() == GameState::InGame; }, 60 * 3));
    ASSERT_TRUE(WaitFor([&] { return gm()->cat()->state == CarState::Move; }, 60 * 3)) << "put back and landed";
    Frames(2);
    EXPECT_EQ(At("Effects/Respawn") >= 0, c.effects);
    // With effects off both positions are -1, and -1 > -1 is false, which equals the switch. With
    // effects on, the landing must follow the respawn sound.
    EXPECT_EQ(At("Effects/Land") > At("Effects/Respawn"), c.effects);
    if (!c.effects) {
      // rfind with start 0 can match only at the beginning, so a result of 0 means the clip
      // belongs to the Effects group.
      for (const std::string& h : heard) EXPECT_NE(h.rfind("Effects/", 0), 0u) << h << " heard with effects off";
    }
  }
}

TEST_F(PlayFeedbackTest, GoalBuzzesAndTheUnlockedSkinChimesAndMeowsWhenItsButtonAppears) {
  ASSERT_NO_FATAL_FAILURE(LaunchAt(2));  // clearing stage 2 unlocks the first stage skin
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  gm()->OnSkipStage();
  // Checked before any frame is run, so the buzz must come from the goal call itself.
  EXPECT_TRUE(Vibrated("vibrate 50")) << "a strong buzz at the goal";
  Frames(2);
  EXPECT_EQ(At("Effects/SkinUnlock"), -1) << "not before the progress display";
  ASSERT_TRUE(WaitFor([&] { return gm()->getRewardSkinButton->gameObject()->activeSelf(); }, 60 * 4));
  Frames(2);
  EXPECT_GE(At("Effects/SkinUnlock"), 0);
  EXPECT_GE(At("Voice/MeowSkin"), 0);
  EXPECT_TRUE(Vibrated("vibrate 200"));
  EXPECT_GE(At("Effects/Fanfare"), 0) << "the goal animation's fanfare";
}

TEST_F(PlayFeedbackTest, SkinListOpensTurnsAPageMeowsAtAChoiceAndCloses) {
  // Skin 2 is chosen and skin 1 is owned too, so tapping skin 1 later is a real change of choice.
  ASSERT_NO_FATAL_FAILURE(LaunchAt(5, {1, 2, 3}, 2));
  const Vector3 b = gm()->skinListButton->transform()->position();
  Tap(b.x, b.y);
  ASSERT_TRUE(WaitFor([&] { return FindObjectOfType<SkinListDialogManager>() != nullptr; }, 10));
  Frames(3);
  auto* dialog = FindObjectOfType<SkinListDialogManager>();
  EXPECT_GE(At("Effects/DialogOpen"), 0);
  EXPECT_EQ(At("Effects/PageTurn"), -1) << "the jump to the first page is no turn";

  Button* next = Named<Button>("NextButton");
  ASSERT_NE(next, nullptr);
  const Vector3 n = next->transform()->position();
  Tap(n.x, n.y);
  ASSERT_TRUE(WaitFor([&] { return dialog->lastPage() == 1; }, 60));
  Frames(1);
  EXPECT_GE(At("Effects/Click"), 0) << "the arrow clicks like every button";
  EXPECT_EQ(Count("Effects/PageTurn"), 1);
  // A short drag that springs back to its page is no turn.
  const Vector3 v = dialog->listPageScrollView->transform()->position();
  Push({Ev(T::PointerMove, v.x, v.y), Ev(T::PointerDown, v.x, v.y)});
  for (int i = 1; i <= 4; ++i) Push({Ev(T::PointerMove, v.x + 10.0f * i, v.y)});
  Push({Ev(T::PointerUp, v.x + 40.0f, v.y)});
  // One frame each for the press, the four moves and the release. Only then can the page be
  // sliding back, which the wait below relies on.
  Frames(6);
  ASSERT_TRUE(WaitFor([&] { return !dialog->listPageScrollView->IsSliding(); }, 60));
  Frames(1);
  EXPECT_EQ(dialog->lastPage(), 1);
  EXPECT_EQ(Count("Effects/PageTurn"), 1);

  // A difference is checked instead of a total, so meows heard earlier do not matter.
  const int meowsBefore = Count("Voice/MeowSkin");
  SkinNode* tabby = nullptr;
  for (const Ref<SkinNode>& c : dialog->nodeList())
    if (c && c->Id() == 1) tabby = c.Get();
  ASSERT_NE(tabby, nullptr);
  // The list is on page 1, so it is put back to page 0 and given a frame before the node's
  // position is read for the tap.
  dialog->listPageScrollView->ImmediateChangePage(0);
  Frames(1);
  const Vector3 t = tabby->transform()->position();
  Tap(t.x, t.y);
  Frames(1);
  ASSERT_EQ(GameDataManager::GameData().skinId, 1);
  EXPECT_EQ(Count("Voice/MeowSkin"), meowsBefore + 1) << "the chosen cat answers";

  // Built by hand, because the Ev helper makes pointer events only.
  InputEvent esc;
  esc.type = T::KeyDown;
  esc.key = KeyCode::Escape;
  Push({esc});
  ASSERT_TRUE(WaitFor([&] { return FindObjectOfType<SkinListDialogManager>() == nullptr; }, 10));
  Frames(1);
  EXPECT_GE(At("Effects/DialogClose"), 0);
}
}  // namespace
