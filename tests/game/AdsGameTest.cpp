/*
 * Plays the whole game with its house ad network and checks when an interstitial opens and how it
 * halts and releases play. Two triggers are covered, the fourth request for a next stage and a
 * long gap in time. In both, the time scale falls to 0 while the card is open and returns to 1
 * after the close, so the tests wait on that value before they compare positions.
 */
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/platform/HouseAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/HouseAdOverlay.h"
#include "game/services/AdManager.h"
#include "tests/game/GameFixture.h"

namespace {

// The whole game with its house ad network: each frame waits for the
// network's thread to deliver what it sent, so runs repeat.
class AdsGameTest : public GameFixture {
 protected:
  // Null when the current network is of another type. The first test asserts on it before its
  // first AdFrames call, which uses the result unchecked.
  static HouseAdNetwork* House() { return dynamic_cast<HouseAdNetwork*>(AdNetwork::Current()); }
  HouseAdOverlay* Overlay() const { return FindObjectOfType<HouseAdOverlay>(); }
  void AdFrames(int n) {
    for (int i = 0; i < n; ++i) {
      host->RunFrame();
      House()->WaitIdle();
    }
  }
  template <class F>
  bool AdWaitFor(F cond, int max) {
    // The condition is tested before a frame is run, so one that already holds costs no frames.
    // The call after the loop still counts a condition met by the last frame.
    for (int i = 0; i < max && !cond(); ++i) AdFrames(1);
    return cond();
  }
  bool CardOpen() const { return House()->View().card == HouseAdView::Card::Interstitial; }
  // Clears the current stage with a skip and asks for the next one.
  void ClearAndGoOn() {
    ASSERT_NO_FATAL_FAILURE(StartPlay());
    gm()->OnSkipStage();
    AdFrames(2);
    // Keeps hold of the old manager, which tests false once it is destroyed. Waiting for that
    // ensures that the Title state seen below belongs to the next stage's manager.
    const Ref<GameManager> before = gm();
    gm()->OnNextStage();
    ASSERT_TRUE(AdWaitFor([&] { return !before && gm() && gm()->gameState() == GameState::Title; }, 60));
  }
};

TEST_F(AdsGameTest, TheFourthNextStageShowsTheInterstitialTheGameWaitsAndPlayGoesOnAfterTheClose) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NE(House(), nullptr);
  ASSERT_NE(Overlay(), nullptr);
  ASSERT_TRUE(AdWaitFor([] { return House()->IsInterstitialReady(); }, 90)) << "loaded after about a second";
  EXPECT_TRUE(Overlay()->banner()->activeSelf()) << "the banner is up";
  for (int stage = 1; stage <= 3; ++stage) {
    SCOPED_TRACE(stage);
    ASSERT_NO_FATAL_FAILURE(ClearAndGoOn());
    AdFrames(3);
    EXPECT_FALSE(CardOpen());
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
  ASSERT_NO_FATAL_FAILURE(ClearAndGoOn());
  // Waits for both signs together, since the card and the halted time need not arrive in the same
  // frame.
  ASSERT_TRUE(AdWaitFor([&] { return CardOpen() && Time::timeScale() == 0.0f; }, 10))
      << "card " << static_cast<int>(House()->View().card) << " scale " << Time::timeScale() << " requests "
      << AdManager::Instance()->interstitialAdReqCount();
  EXPECT_TRUE(Overlay()->card()->activeSelf());
  // Play began at stage 1 and four stages were cleared: the next stage is already in place behind
  // the card.
  EXPECT_EQ(GameDataManager::GameData().stage, 5);

  // While it is open nothing moves and taps do not reach the game.
  const Vector3 front = gm()->cat()->FrontPosition();
  const float gameTime = Time::time();
  Tap(270, 480);
  AdFrames(60);
  EXPECT_EQ(gm()->gameState(), GameState::Title);
  EXPECT_EQ(gm()->cat()->FrontPosition(), front);
  EXPECT_EQ(Time::time(), gameTime);
  Overlay()->closeButton()->Press();
  AdFrames(1);
  EXPECT_TRUE(CardOpen()) << "the close control is off for 3 real seconds";

  // At 60 frames a second, 60 + 1 + 130 = 191 frames make about 3.2 s. The wait cannot run on game
  // time, which stands still.
  AdFrames(130);  // past 3 s since the card opened
  ASSERT_TRUE(Overlay()->closeButton()->interactable());
  Overlay()->closeButton()->Press();
  ASSERT_TRUE(AdWaitFor([&] { return !CardOpen() && Time::timeScale() == 1.0f; }, 5));
  EXPECT_FALSE(Overlay()->card()->activeSelf());
  EXPECT_EQ(AdManager::Instance()->interstitialAdReqCount(), 0);
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  AdFrames(60);
  EXPECT_GT(Vector3::Distance(gm()->cat()->FrontPosition(), front), 0.1f) << "the vehicle drives again";
}

TEST_F(AdsGameTest, NinetySecondsOnTheFirstRequestShowsAtOnceAndTheDrivingVehicleStandsStill) {
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_TRUE(AdWaitFor([] { return House()->IsInterstitialReady(); }, 90));
  // The vehicle has to be driving before the card opens, or its standing still would prove
  // nothing.
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  AdFrames(30);
  // Jumps past 90 s in one step without running frames, so the first request is already due. The
  // cast relies on the fixture's engine using a ManualClock.
  static_cast<ManualClock&>(host->engine().clock()).Advance(91.0);
  AdManager::Instance()->ShowInterstitial();
  ASSERT_TRUE(AdWaitFor([&] { return Time::timeScale() == 0.0f; }, 5));
  EXPECT_EQ(gm()->gameState(), GameState::InGame);
  const Vector3 front = gm()->cat()->FrontPosition();
  // About 3.3 s at 60 frames a second: long enough to show that the vehicle stands still, and to
  // pass the 3 s before the close control works.
  AdFrames(200);
  EXPECT_EQ(gm()->cat()->FrontPosition(), front) << "the driving vehicle stands still";
  Overlay()->closeButton()->Press();
  ASSERT_TRUE(AdWaitFor([&] { return Time::timeScale() == 1.0f; }, 5));
  AdFrames(30);
  EXPECT_NE(gm()->cat()->FrontPosition(), front) << "and moves on after the close";
}

}  // namespace
