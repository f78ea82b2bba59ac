/*
 * Drives an ad manager against a scripted ad network and checks what it asks of the network, when
 * it shows an interstitial and how it stops and resumes game time. A test creates the manager with
 * Make, raises network events inside Deliver and then runs Frames, because the manager acts on an
 * event in a later frame. The fixture's net and ads pointers are shared state: code that destroys
 * the manager or replaces the network has to renew them. The last test uses its own engine and a
 * real second thread instead of the fixture.
 */
#include "game/services/AdManager.h"

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/services/ads/AdFixture.h"

namespace {

using AdManagerTest = AdFixture;

TEST_P(AdManagerTest, StartsTheNetworkWithTheKeyThenLoadsTheBannerAndTheFirstInterstitial) {
  Make();
  const std::vector<std::string> expected = {"Init(0a1b2c3d4)", "LoadBanner(320x50,bottom)", "DisplayBanner",
                                             "LoadInterstitial"};
  EXPECT_EQ(net->calls(), expected);
  EXPECT_TRUE(ads->adsOn());
  // The view time is a moment on the real-time clock, 90 s ahead of now, not a duration. The
  // tolerance of 0.05 covers the time between the start and this check.
  EXPECT_NEAR(ads->interstitialViewTime(), Time::realtimeSinceStartupAsDouble() + 90.0, 0.05);
  ads->OnApplicationPause(true);
  ads->OnApplicationPause(false);
  EXPECT_EQ(net->Count("Pause(true)"), 1);
  EXPECT_EQ(net->Count("Pause(false)"), 1);
}

TEST_P(AdManagerTest, AMalformedKeyIsLoggedWithoutItsValueAndLeavesAdsOff) {
  // One rule is broken per key: empty, 8 characters, 10 characters, upper case, a 'g' in a string
  // of the right length, and a leading space that brings 8 characters up to 9.
  for (const char* key : {"", "0a1b2c3d", "0a1b2c3d45", "0A1B2C3D4", "0a1b2c3dg", " 0a1b2c3d"}) {
    SCOPED_TRACE(std::string("key '") + key + "'");
    Log::Clear();
    WriteKey(key);
    net->interstitialReady = true;
    Make();
    EXPECT_FALSE(ads->adsOn());
    EXPECT_TRUE(net->calls().empty()) << "nothing reaches the network";
    EXPECT_TRUE(Log::Contains(
        "ads off: the ad application key setting (adAppKey) is missing or not 9 lower-case hexadecimal characters"));
    // An empty string is found at position 0 of any text, so the search only makes sense for a key
    // with characters.
    if (*key) {
      for (const auto& e : Log::Recent()) EXPECT_EQ(e.text.find(key), std::string::npos) << e.text;
    }
    for (int i = 0; i < 5; ++i) ads->ShowInterstitial();
    EXPECT_EQ(ads->interstitialAdReqCount(), 5) << "requests still count";
    Object::DestroyImmediate(ads->gameObject());
    ads = nullptr;
  }
}

TEST_P(AdManagerTest, ThreeRequestsAfterStartShowNothingAndTheFourthShows) {
  net->interstitialReady = true;
  Make();
  // No time is advanced, so the show on the fourth request is owed to the count alone.
  for (int i = 1; i <= 3; ++i) {
    ads->ShowInterstitial();
    EXPECT_EQ(net->Count("ShowInterstitial"), 0) << "request " << i;
  }
  ads->ShowInterstitial();
  EXPECT_EQ(net->Count("ShowInterstitial"), 1);
  EXPECT_EQ(ads->interstitialAdReqCount(), 4) << "a shown request does not reset the count by itself";
}

TEST_P(AdManagerTest, TheTimeRuleShowsTheFirstRequestOnceNinetySecondsHavePassed) {
  struct Case {
    double seconds;
    int shows;
  } cases[] = {{89.9, 0}, {90.1, 1}, {600.0, 1}};
  // A single request leaves the count at 1, below the 4 that would show, so only elapsed time can
  // decide: 89.9 s shows nothing, 90.1 s shows one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    net->interstitialReady = true;
    Make();
    AdvanceSeconds(c.seconds);
    ads->ShowInterstitial();
    EXPECT_EQ(net->Count("ShowInterstitial"), c.shows);
    Object::DestroyImmediate(ads->gameObject());
    ads = nullptr;
    // A new network gives the next round an empty call list. Install takes ownership of it, so the
    // typed pointer is fetched again, and the old one must not be used.
    AdNetwork::Install(std::make_unique<ManualAdNetwork>());
    net = static_cast<ManualAdNetwork*>(AdNetwork::Current());
  }
}

TEST_P(AdManagerTest, RequestsWithNothingLoadedStillCountSoTheFirstAfterTheLoadMayShow) {
  Make();
  // These three raise nothing but the counter, which makes the request after the load the fourth.
  for (int i = 0; i < 3; ++i) ads->ShowInterstitial();
  EXPECT_EQ(ads->interstitialAdReqCount(), 3);
  EXPECT_EQ(net->Count("LoadInterstitial"), 1) << "a request does not load";
  net->interstitialReady = true;
  ads->ShowInterstitial();
  EXPECT_EQ(net->Count("ShowInterstitial"), 1);
}

TEST_P(AdManagerTest, ACloseResetsTheCountAndRestartsTheClockAndLoadsTheNext) {
  net->interstitialReady = true;
  Make();
  for (int i = 0; i < 4; ++i) ads->ShowInterstitial();
  ASSERT_EQ(net->Count("ShowInterstitial"), 1);
  AdvanceSeconds(30);
  Deliver([&] { net->InterstitialOpened(); });
  Frames(1);
  Deliver([&] { net->InterstitialClosed(); });
  Frames(1);
  EXPECT_EQ(ads->interstitialAdReqCount(), 0);
  EXPECT_EQ(net->Count("LoadInterstitial"), 2);
  EXPECT_NEAR(ads->interstitialViewTime(), Time::realtimeSinceStartupAsDouble() + 90.0, 0.05);
  // Since the start 30 + 89 = 119 s have passed, but since the close only 89, and the count is 1,
  // so neither rule allows a show. Two seconds more make 91, and the time rule shows the second
  // request.
  AdvanceSeconds(89);
  ads->ShowInterstitial();
  EXPECT_EQ(net->Count("ShowInterstitial"), 1) << "90 s count from the close, not from the start";
  AdvanceSeconds(2);
  ads->ShowInterstitial();
  EXPECT_EQ(net->Count("ShowInterstitial"), 2);
}

TEST_P(AdManagerTest, TheGameStandsStillWhileAnAdIsOpenAndThePreviousScaleComesBack) {
  for (float before : {1.0f, 0.25f}) {
    SCOPED_TRACE(before);
    // Both rounds use one manager, so the second also proves that the first close left no saved
    // scale behind.
    if (!ads) Make();
    Time::SetTimeScale(before);
    Deliver([&] { net->InterstitialOpened(); });
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(ads->savedTimeScale(), before);
    // A second pause while paused keeps the first saved scale.
    Deliver([&] { net->InterstitialOpened(); });
    Frames(1);
    EXPECT_EQ(ads->savedTimeScale(), before);
    Deliver([&] { net->InterstitialClosed(); });
    Frames(1);
    EXPECT_EQ(Time::timeScale(), before);
    EXPECT_EQ(ads->savedTimeScale(), 0.0f);
  }
}

TEST_P(AdManagerTest, AScaleSetWhileAnAdIsOpenWaitsForTheCloseInstead) {
  Make();
  // 0.25 is what gets saved at the opening; the 1.0 set under the ad must replace it, or the close
  // would bring back a stale scale.
  Time::SetTimeScale(0.25f);
  Deliver([&] { net->InterstitialOpened(); });
  Frames(1);
  Time::SetTimeScale(1.0f);  // a reloaded scene's first frame resets the scale
  Frames(1);
  EXPECT_EQ(Time::timeScale(), 0.0f) << "the game stays still under the ad";
  Deliver([&] { net->InterstitialClosed(); });
  Frames(1);
  EXPECT_EQ(Time::timeScale(), 1.0f) << "the scale set meanwhile is the one that comes back";
}

TEST_P(AdManagerTest, AnOpenAndACloseInOneFrameAreHandledInTwoFrames) {
  Make();
  // Both events are raised before a frame runs. The manager takes the opening in one frame and the
  // closing in the next, so the pause is not skipped.
  Deliver([&] {
    net->InterstitialOpened();
    net->InterstitialClosed();
  });
  Frames(1);
  EXPECT_EQ(Time::timeScale(), 0.0f) << "the opening first";
  Frames(1);
  EXPECT_EQ(Time::timeScale(), 1.0f) << "the closing in the next frame";
}

TEST_P(AdManagerTest, AnInterstitialShowFailureResumesLoadsTheNextAndResetsThePacing) {
  net->interstitialReady = true;
  Make();
  Time::SetTimeScale(0.5f);
  for (int i = 0; i < 4; ++i) ads->ShowInterstitial();
  Deliver([&] { net->InterstitialShowFailed("no fill"); });
  Frames(1);
  EXPECT_EQ(Time::timeScale(), 0.5f) << "nothing was paused, nothing is changed";
  EXPECT_EQ(ads->interstitialAdReqCount(), 0);
  EXPECT_EQ(net->Count("LoadInterstitial"), 2);
}

// Frames run between the close event and the reward event, and what the
// caller hears: the reward may come up to 60 frames after the close.
TEST_P(AdManagerTest, ARewardUpToSixtyFramesAfterTheCloseReportsTrueAndALaterOneIsIgnored) {
  struct Case {
    int rewardFramesAfterClose;  // -1: before the close
    bool expected;
  } cases[] = {{-1, true}, {0, true}, {30, true}, {60, true}, {61, false}, {100, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rewardFramesAfterClose);
    net->rewardedAvailable = true;
    net->interstitialReady = true;
    Make();
    ads->ShowInterstitial();  // raises the count, so a reset is visible
    std::vector<bool> results;
    const int shown = net->Count("ShowRewardedVideo");
    ads->ShowRewardVideo([&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(net->Count("ShowRewardedVideo"), shown + 1);
    Deliver([&] { net->RewardedVideoOpened(); });
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Deliver([&] {
      if (c.rewardFramesAfterClose < 0) net->RewardedVideoRewarded();
      net->RewardedVideoClosed();
    });
    // At 0 the reward follows the close before any frame has run; 60 is the last frame count that
    // is still in time, 61 the first too late.
    if (c.rewardFramesAfterClose >= 0) {
      Frames(c.rewardFramesAfterClose);
      Deliver([&] { net->RewardedVideoRewarded(); });
    }
    Frames(120);
    ASSERT_EQ(results.size(), 1u) << "one report";
    EXPECT_EQ(results[0], c.expected);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "resumed either way";
    EXPECT_EQ(ads->interstitialAdReqCount(), c.expected ? 0 : 1) << "a reward resets the pacing";
    Object::DestroyImmediate(ads->gameObject());
    ads = nullptr;
  }
}

TEST_P(AdManagerTest, WithoutARewardTheReportComesSixtyOneFramesAfterTheClose) {
  net->rewardedAvailable = true;
  Make();
  int reports = 0;
  ads->ShowRewardVideo([&](bool ok) {
    EXPECT_FALSE(ok);
    ++reports;
  });
  Deliver([&] { net->RewardedVideoOpened(); });
  Frames(1);
  Deliver([&] { net->RewardedVideoClosed(); });
  // The wait is inclusive: after 60 frames the caller has heard nothing, and frame 61 sends the
  // report and resumes the game.
  Frames(60);
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(Time::timeScale(), 0.0f) << "still paused while waiting for the reward";
  Frames(1);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_P(AdManagerTest, ARewardedShowFailureReportsFalseAndResumes) {
  net->rewardedAvailable = true;
  Make();
  Time::SetTimeScale(0.5f);
  std::vector<bool> results;
  ads->ShowRewardVideo([&](bool ok) { results.push_back(ok); });
  Deliver([&] { net->RewardedVideoShowFailed("no fill"); });
  Frames(61);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST_P(AdManagerTest, NoRewardedVideoReportsFalseAtOnceAndANullCallbackDoesNothing) {
  Make();
  std::vector<bool> results;
  ads->ShowRewardVideo([&](bool ok) { results.push_back(ok); });
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(net->Count("ShowRewardedVideo"), 0);

  net->rewardedAvailable = true;
  ads->ShowRewardVideo(nullptr);
  EXPECT_EQ(net->Count("ShowRewardedVideo"), 0);
  // No request led to these events. 70 frames are more than the reward wait, so the scale must be
  // 1 again by the end even with nobody to report to.
  Deliver([&] {
    net->RewardedVideoOpened();
    net->RewardedVideoClosed();
  });
  Frames(70);  // a stray close with no caller must not call anything
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_P(AdManagerTest, NoEventReachesADestroyedManager) {
  Make();
  Object::DestroyImmediate(ads->gameObject());
  ads = nullptr;
  // The network outlives the manager here. An event that still reached it would call into a
  // destroyed object or stop the game.
  Deliver([&] {
    net->InterstitialOpened();
    net->RewardedVideoRewarded();
  });
  Frames(2);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Events, AdManagerTest, ::testing::Values(Delivery::Direct, Delivery::OtherThread),
                         DeliveryName);

// A network thread that keeps opening and closing ads while the main thread
// runs frames: each event is acted on by the main thread, in order.
TEST(AdManagerConcurrencyTest, EventsFromARunningThreadPauseAndResumeTheGameInTurn) {
  AdContent content;
  Engine engine{EngineOptions{content.root(), nullptr}};
  ComponentRegistry::Register<AdManager>("AdManager");
  auto owned = std::make_unique<ManualAdNetwork>();
  ManualAdNetwork* net = owned.get();
  AdNetwork::Install(std::move(owned));
  AdManager* ads = GameObject::Create("Ads")->AddComponent<AdManager>();
  engine.RunFrame();

  std::atomic<bool> paused{false};
  std::atomic<bool> done{false};
  constexpr int Rounds = 50;
  // The two waits form a handshake: a round closes its ad only after the main thread has seen the
  // pause and opens the next only after it has seen the resume, so 50 rounds give exactly 50
  // pauses.
  std::thread network([&] {
    for (int i = 0; i < Rounds; ++i) {
      net->InterstitialOpened();
      while (!paused) std::this_thread::yield();
      net->InterstitialClosed();
      while (paused) std::this_thread::yield();
    }
    done = true;
  });
  int pauses = 0;
  for (long frame = 0; !done && frame < 50'000'000; ++frame) {
    engine.RunFrame();
    const bool now = Time::timeScale() == 0.0f;
    // paused still holds the previous frame's state here, so an ad that stays open over several
    // frames counts once.
    if (now && !paused) ++pauses;
    paused = now;
  }
  network.join();
  engine.RunFrames(2);
  EXPECT_EQ(pauses, Rounds);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(ads->interstitialAdReqCount(), 0);
  Object::DestroyImmediate(ads->gameObject());
  AdNetwork::Install(nullptr);
}

}  // namespace
