/*
 * Runs the built-in ad network on a hand-set clock and checks its load times, closing rules,
 * rewards, failures and event order. At sets the time, lets the network take its step and waits
 * for its events, after which Recorder holds what a listener has heard. Loads, countdowns and
 * rewards follow that clock, so no test has to sit through real seconds. Every fixture test runs
 * twice, with the network sending events from its own thread and from the calling one.
 */
#include "engine/platform/HouseAdNetwork.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Writes down every event with the thread it came on.
class Recorder : public AdNetworkListener {
 public:
  // Returns a copy under the lock, since the network's thread may be adding events meanwhile.
  std::vector<std::string> Events() {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // True for an empty record, so callers check first that there are events.
  bool AllOn(std::thread::id id) {
    std::lock_guard lock(mutex_);
    for (auto t : threads_)
      if (t != id) return false;
    return true;
  }
  void OnInterstitialShowFailed(const std::string&) override { Add("InterstitialShowFailed"); }
  void OnInterstitialOpened() override { Add("InterstitialOpened"); }
  void OnInterstitialClosed() override { Add("InterstitialClosed"); }
  void OnRewardedVideoOpened() override { Add("RewardedOpened"); }
  void OnRewardedVideoClosed() override { Add("RewardedClosed"); }
  void OnRewardedVideoAvailabilityChanged(bool a) override { Add(a ? "Available" : "Unavailable"); }
  void OnRewardedVideoStarted() override { Add("RewardedStarted"); }
  void OnRewardedVideoRewarded(const std::string& placement) override { Add("Rewarded:" + placement); }
  void OnRewardedVideoShowFailed(const std::string&) override { Add("RewardedShowFailed"); }

 private:
  void Add(std::string e) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(e));
    threads_.push_back(std::this_thread::get_id());
  }
  std::mutex mutex_;
  std::vector<std::string> events_;
  std::vector<std::thread::id> threads_;
};

using Events = std::vector<std::string>;

class HouseAdNetworkTest : public ::testing::TestWithParam<bool> {
 protected:
  HouseAdNetworkTest() {
    HouseAdNetwork::Options o;
    o.threaded = GetParam();
    o.clock = [this] { return now; };
    net = std::make_unique<HouseAdNetwork>(std::move(o));
    net->AddListener(&rec);
    net->Init("0a1b2c3d4");
  }
  ~HouseAdNetworkTest() override { net->RemoveListener(&rec); }
  // Real time passes; the frame's step runs; events sent so far arrive.
  void At(double t) {
    // now has to change before Advance, which works from the clock; without WaitIdle the record
    // could lag behind when the network has its own thread.
    now = t;
    net->Advance();
    net->WaitIdle();
  }
  Events Since(size_t from) {
    auto all = rec.Events();
    return Events(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
  }

  // net comes last and is destroyed first, because its clock reads now and its events go to rec.
  double now = 0.0;
  Recorder rec;
  std::unique_ptr<HouseAdNetwork> net;
};

TEST_P(HouseAdNetworkTest, LoadsTakeAboutASecondOfRealTime) {
  net->LoadBanner({320, 50}, BannerPosition::Bottom);
  net->DisplayBanner();
  net->LoadInterstitial();
  At(0.99);
  EXPECT_FALSE(net->IsInterstitialReady());
  EXPECT_FALSE(net->IsRewardedVideoAvailable());
  EXPECT_FALSE(net->View().banner);
  At(1.0);
  EXPECT_TRUE(net->IsInterstitialReady());
  // No call here asked for the rewarded video; its load begins with Init. Its arrival is announced
  // by an event, while the interstitial becomes ready silently.
  EXPECT_TRUE(net->IsRewardedVideoAvailable());
  EXPECT_TRUE(net->View().banner);
  EXPECT_EQ(net->bannerSize().height, 50);
  EXPECT_EQ(rec.Events(), Events{"Available"});
  net->HideBanner();
  EXPECT_FALSE(net->View().banner);
}

TEST_P(HouseAdNetworkTest, TheInterstitialClosesOnlyAfterThreeRealSecondsThenNeedsANewLoad) {
  net->LoadInterstitial();
  At(1.0);
  const size_t mark = rec.Events().size();
  net->ShowInterstitial();
  At(1.0);
  EXPECT_EQ(Since(mark), Events{"InterstitialOpened"});
  EXPECT_EQ(net->View().card, HouseAdView::Card::Interstitial);
  // Shown at 1.0, the ad may close at 4.0. With 0.01 s to go the view still says 1, so the seconds
  // are rounded up.
  At(3.99);
  EXPECT_FALSE(net->View().closeEnabled);
  EXPECT_EQ(net->View().secondsLeft, 1);
  EXPECT_FALSE(net->Close());
  At(4.0);
  EXPECT_TRUE(net->View().closeEnabled);
  EXPECT_TRUE(net->Close());
  At(4.0);
  EXPECT_EQ(Since(mark), (Events{"InterstitialOpened", "InterstitialClosed"}));
  EXPECT_EQ(net->View().card, HouseAdView::Card::None);
  EXPECT_FALSE(net->IsInterstitialReady());
  net->ShowInterstitial();
  At(4.0);
  EXPECT_EQ(Since(mark).back(), "InterstitialShowFailed") << "nothing loaded";
}

TEST_P(HouseAdNetworkTest, TheRewardedVideoRewardsAtTheEndOfItsCountdownAndNotWhenClosedEarly) {
  struct Case {
    double closeAt;  // seconds after the show
    Events tail;
  } cases[] = {
      {6.0, {"RewardedOpened", "RewardedStarted", "Unavailable", "Rewarded:DefaultRewardedVideo", "RewardedClosed"}},
      {2.0, {"RewardedOpened", "RewardedStarted", "Unavailable", "RewardedClosed"}},
  };
  double t = 0.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.closeAt);
    t += 1.0;
    At(t);
    ASSERT_TRUE(net->IsRewardedVideoAvailable());
    const size_t mark = rec.Events().size();
    const double shownAt = t;
    net->ShowRewardedVideo();
    At(shownAt + 4.99);
    EXPECT_EQ(net->View().secondsLeft, 1);
    // The view is first checked at 4.99, so for the 2.0 case the clock goes back: shown at 8.0, it
    // moves from 12.99 to 10.0. The 6.0 case steps at 5.0, where the reward falls due.
    if (c.closeAt < 4.99) At(shownAt + c.closeAt);
    if (c.closeAt > 5.0) At(shownAt + 5.0);
    EXPECT_EQ(net->View().rewardEarned, c.closeAt > 5.0);
    t = shownAt + c.closeAt;
    now = t;
    EXPECT_TRUE(net->Close());
    // Half a second after the close is less than the one second a load takes, so the next video
    // cannot be ready yet.
    At(t + 0.5);  // no reward once closed
    EXPECT_EQ(Since(mark), c.tail);
    EXPECT_FALSE(net->IsRewardedVideoAvailable()) << "the next one is loading";
  }
}

TEST_P(HouseAdNetworkTest, AFailureSettingMakesTheNextLoadOrShowFailOnce) {
  // The rewarded video has been loading since Init, before the setting was made, so the
  // interstitial's load is the one that fails.
  net->FailNext(HouseAdNetwork::Failure::Load);
  net->LoadInterstitial();
  At(2.0);
  EXPECT_FALSE(net->IsInterstitialReady()) << "the load failed";
  net->LoadInterstitial();
  At(3.0);
  EXPECT_TRUE(net->IsInterstitialReady()) << "the next load works";

  const size_t mark = rec.Events().size();
  net->FailNext(HouseAdNetwork::Failure::Show);
  net->ShowInterstitial();
  At(3.0);
  EXPECT_EQ(Since(mark), Events{"InterstitialShowFailed"});
  EXPECT_EQ(net->View().card, HouseAdView::Card::None);
  // The first failure used the setting up, so it is set again.
  net->FailNext(HouseAdNetwork::Failure::Show);
  net->ShowRewardedVideo();
  At(3.0);
  EXPECT_EQ(Since(mark), (Events{"InterstitialShowFailed", "Unavailable", "RewardedShowFailed"}));
}

TEST_P(HouseAdNetworkTest, EventsComeFromTheNetworksOwnThreadWhenItHasOne) {
  net->LoadInterstitial();
  At(1.0);
  net->ShowInterstitial();
  At(5.0);
  net->Close();
  At(5.0);
  // Available, opened and closed make three. The check also keeps AllOn from passing on an empty
  // record.
  ASSERT_EQ(rec.Events().size(), 3u);
  EXPECT_EQ(rec.AllOn(std::this_thread::get_id()), !GetParam());
}

INSTANTIATE_TEST_SUITE_P(Delivery, HouseAdNetworkTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "OwnThread" : "CallingThread"; });

TEST(HouseAdNetworkSettingTest, TheFailureSettingNamesTheKindOfFailure) {
  // An unknown word counts as no failure.
  struct Case {
    const char* value;
    HouseAdNetwork::Failure expected;
  } cases[] = {{"none", HouseAdNetwork::Failure::None},
               {"load", HouseAdNetwork::Failure::Load},
               {"show", HouseAdNetwork::Failure::Show},
               {"sometimes", HouseAdNetwork::Failure::None}};
  for (const auto& c : cases) {
    setenv("PATHPAW_HOUSE_AD_FAILURE", c.value, 1);
    EXPECT_EQ(HouseAdNetwork::FailureSetting(), c.expected) << c.value;
  }
  unsetenv("PATHPAW_HOUSE_AD_FAILURE");
}

}  // namespace
