/*
 * Simulates an ad network with timers instead of real ads. Init and the load calls set a ready
 * time, Advance moves slots on once it has passed, and the show calls and Close change which card
 * is open; View reports the result for drawing. mutex_ guards the ad state, while queueMutex_
 * guards the event queue. Methods collect events under mutex_ and call Send after releasing it, so
 * a listener can call back in without deadlock. Events are delivered on the caller's thread, or by
 * Run on a worker when threaded.
 */
#include "engine/platform/HouseAdNetwork.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/ServiceSettings.h"

// failNext_ reads the member options_, because the parameter has been moved from; options_ must
// therefore be declared before it. The thread starts in the body, once the members are built.
HouseAdNetwork::HouseAdNetwork(Options options) : options_(std::move(options)), failNext_(options_.failNext) {
  if (options_.threaded) thread_ = std::thread([this] { Run(); });
}

HouseAdNetwork::~HouseAdNetwork() {
  {
    // Set under the lock so the worker cannot miss it between its test and its wait. Events still
    // queued are dropped, but join waits for a delivery in progress.
    std::lock_guard lock(queueMutex_);
    stopping_ = true;
  }
  queueChanged_.notify_all();
  if (thread_.joinable()) thread_.join();
}

HouseAdNetwork::Failure HouseAdNetwork::FailureSetting() {
  // Unset and none both mean no failure, without a warning.
  auto v = ServiceSettings::Find("houseAdFailure", "PATHPAW_HOUSE_AD_FAILURE");
  if (!v || *v == "none") return Failure::None;
  if (*v == "load") return Failure::Load;
  if (*v == "show") return Failure::Show;
  Log::Warning("houseAdFailure setting '" + *v + "' is not none, load or show; none is used");
  return Failure::None;
}

// An injected clock wins. With neither clock nor engine, time stands at 0, so a load with a
// positive duration does not finish.
double HouseAdNetwork::Now() const {
  if (options_.clock) return options_.clock();
  return Engine::HasCurrent() ? Time::realtimeSinceStartupAsDouble() : 0.0;
}

// The caller must hold mutex_. A requested load failure is used up by whichever slot starts
// loading next, but takes effect only when Advance reaches readyAt: started at 10 with 2 seconds
// to load, that is 12.
void HouseAdNetwork::StartLoad(Slot& slot, double now) {
  slot.stage = Stage::Loading;
  slot.readyAt = now + options_.loadSeconds;
  slot.loadFails = failNext_ == Failure::Load;
  if (slot.loadFails) failNext_ = Failure::None;
}

void HouseAdNetwork::Init(const std::string&) {
  std::lock_guard lock(mutex_);
  if (initialized_) return;
  initialized_ = true;
  // Rewarded videos load by themselves once the network starts, as mediation SDKs do.
  StartLoad(rewarded_, Now());
}

void HouseAdNetwork::LoadBanner(AdSize size, BannerPosition) {
  std::lock_guard lock(mutex_);
  if (!initialized_) return;
  bannerRequested_ = true;
  bannerSize_ = size;
  // Each request restarts the wait, so a banner already showing disappears from View until the new
  // time is reached.
  bannerReadyAt_ = Now() + options_.loadSeconds;
}

void HouseAdNetwork::DisplayBanner() {
  std::lock_guard lock(mutex_);
  // Only records the wish, so it may come before the load; View combines it with the request and
  // the ready time.
  bannerWanted_ = true;
}

void HouseAdNetwork::HideBanner() {
  std::lock_guard lock(mutex_);
  bannerWanted_ = false;
}

void HouseAdNetwork::LoadInterstitial() {
  std::lock_guard lock(mutex_);
  // Only an idle slot starts, so repeated requests neither restart a running load nor replace a
  // ready or open ad.
  if (!initialized_ || interstitial_.stage != Stage::Idle) return;
  StartLoad(interstitial_, Now());
}

bool HouseAdNetwork::IsInterstitialReady() {
  std::lock_guard lock(mutex_);
  // A finished load counts only after Advance has run, as nothing else makes a slot Ready.
  return interstitial_.stage == Stage::Ready;
}

bool HouseAdNetwork::IsRewardedVideoAvailable() {
  std::lock_guard lock(mutex_);
  return rewarded_.stage == Stage::Ready;
}

void HouseAdNetwork::ShowInterstitial() {
  std::vector<Event> events;
  {
    std::lock_guard lock(mutex_);
    // Only one card may be open at a time. A refusal here leaves a ready ad ready and does not use
    // up a requested show failure.
    if (interstitial_.stage != Stage::Ready || rewarded_.stage == Stage::Showing) {
      events.push_back(Event::InterstitialShowFailed);
    } else if (failNext_ == Failure::Show) {
      failNext_ = Failure::None;
      interstitial_.stage = Stage::Idle;  // the failed ad is spent
      events.push_back(Event::InterstitialShowFailed);
    } else {
      interstitial_.stage = Stage::Showing;
      interstitial_.openedAt = Now();
      campaign_ = (campaign_ + 1) % CampaignCount;
      events.push_back(Event::InterstitialOpened);
    }
  }
  Send(std::move(events));
}

void HouseAdNetwork::ShowRewardedVideo() {
  std::vector<Event> events;
  {
    std::lock_guard lock(mutex_);
    if (rewarded_.stage != Stage::Ready || interstitial_.stage == Stage::Showing) {
      events.push_back(Event::RewardedShowFailed);
    } else if (failNext_ == Failure::Show) {
      failNext_ = Failure::None;
      StartLoad(rewarded_, Now());
      // The video has left Ready for a new load, so listeners hear that it is unavailable before
      // they hear that the show failed.
      events = {Event::RewardedUnavailable, Event::RewardedShowFailed};
    } else {
      rewarded_.stage = Stage::Showing;
      rewarded_.openedAt = Now();
      // Cleared for each showing, so Advance can grant the reward again.
      rewardEarned_ = false;
      campaign_ = (campaign_ + 1) % CampaignCount;
      events = {Event::RewardedOpened, Event::RewardedStarted, Event::RewardedUnavailable};
    }
  }
  Send(std::move(events));
}

// The desktop cards keep counting real time while the window is away.
void HouseAdNetwork::OnApplicationPause(bool) {}

void HouseAdNetwork::FailNext(Failure failure) {
  std::lock_guard lock(mutex_);
  failNext_ = failure;
}

void HouseAdNetwork::Advance() {
  std::vector<Event> events;
  {
    std::lock_guard lock(mutex_);
    const double now = Now();
    // No event tells of a loaded or failed interstitial; callers poll IsInterstitialReady. A
    // failed one goes back to Idle and waits for another LoadInterstitial.
    if (interstitial_.stage == Stage::Loading && now >= interstitial_.readyAt)
      interstitial_.stage = interstitial_.loadFails ? Stage::Idle : Stage::Ready;
    if (rewarded_.stage == Stage::Loading && now >= rewarded_.readyAt) {
      if (rewarded_.loadFails) {
        // The failure was used up when the first load began, so the retry succeeds unless another
        // was requested meanwhile. With 2-second loads, one started at 0 fails at 2 and is ready
        // at 4.
        StartLoad(rewarded_, now);  // retried, as an SDK retries
      } else {
        rewarded_.stage = Stage::Ready;
        events.push_back(Event::RewardedAvailable);
      }
    }
    // rewardEarned_ limits the reward to one per showing, however often Advance runs after the
    // time is up.
    if (rewarded_.stage == Stage::Showing && !rewardEarned_ && now - rewarded_.openedAt >= options_.rewardSeconds) {
      rewardEarned_ = true;
      events.push_back(Event::RewardedRewarded);
    }
  }
  Send(std::move(events));
}

HouseAdView HouseAdNetwork::View() const {
  std::lock_guard lock(mutex_);
  HouseAdView v;
  const double now = Now();
  v.banner = bannerRequested_ && bannerWanted_ && now >= bannerReadyAt_;
  v.campaign = campaign_;
  if (interstitial_.stage == Stage::Showing) {
    v.card = HouseAdView::Card::Interstitial;
    v.secondsOpen = now - interstitial_.openedAt;
    v.closeEnabled = v.secondsOpen >= options_.interstitialCloseDelay;
    // Rounded up, so the countdown reaches 0 just as closing is allowed: with a delay of 5, 3.2
    // seconds open leaves 1.8 and shows 2.
    v.secondsLeft = static_cast<int>(std::ceil(std::max(0.0, options_.interstitialCloseDelay - v.secondsOpen)));
  } else if (rewarded_.stage == Stage::Showing) {
    v.card = HouseAdView::Card::Rewarded;
    v.secondsOpen = now - rewarded_.openedAt;
    // A video can be closed early, at the price of the reward if Advance has not granted it yet.
    v.closeEnabled = true;
    v.rewardEarned = rewardEarned_;
    v.secondsLeft = rewardEarned_ ? 0 : static_cast<int>(std::ceil(std::max(0.0, options_.rewardSeconds - v.secondsOpen)));
  }
  return v;
}

// False means nothing changed: no card is open, or the interstitial's delay is still running.
// Closing a video starts loading the next one at once.
bool HouseAdNetwork::Close() {
  std::vector<Event> events;
  {
    std::lock_guard lock(mutex_);
    const double now = Now();
    if (interstitial_.stage == Stage::Showing) {
      if (now - interstitial_.openedAt < options_.interstitialCloseDelay) return false;
      interstitial_.stage = Stage::Idle;
      events.push_back(Event::InterstitialClosed);
    } else if (rewarded_.stage == Stage::Showing) {
      StartLoad(rewarded_, now);
      events.push_back(Event::RewardedClosed);
    } else {
      return false;
    }
  }
  Send(std::move(events));
  return true;
}

AdSize HouseAdNetwork::bannerSize() const {
  std::lock_guard lock(mutex_);
  return bannerSize_;
}

void HouseAdNetwork::Send(std::vector<Event> events) {
  if (events.empty()) return;
  if (!options_.threaded) {
    for (Event e : events) Deliver(e);
    return;
  }
  {
    std::lock_guard lock(queueMutex_);
    // The batch goes in under one lock, so events from another thread cannot land in the middle of
    // it.
    for (Event e : events) queue_.push_back(e);
  }
  queueChanged_.notify_all();
}

void HouseAdNetwork::WaitIdle() {
  if (!options_.threaded) return;
  std::unique_lock lock(queueMutex_);
  // An empty queue is not enough, since the last event may have been taken out but still be with
  // its listener. For that reason a listener on the worker must not call this: it would wait for
  // itself.
  queueChanged_.wait(lock, [this] { return stopping_ || (queue_.empty() && !delivering_); });
}

void HouseAdNetwork::Run() {
  std::unique_lock lock(queueMutex_);
  for (;;) {
    queueChanged_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    const Event e = queue_.front();
    queue_.pop_front();
    delivering_ = true;
    // Unlocked during delivery so that a listener can call methods that queue more events. The
    // notify afterwards wakes WaitIdle.
    lock.unlock();
    Deliver(e);
    lock.lock();
    delivering_ = false;
    queueChanged_.notify_all();
  }
}

void HouseAdNetwork::Deliver(Event e) {
  // Static, so the captureless lambda below can use it.
  static const std::string placement = "DefaultRewardedVideo";
  switch (e) {
    case Event::InterstitialShowFailed: Emit([](AdNetworkListener& l) { l.OnInterstitialShowFailed("no fill"); }); break;
    case Event::InterstitialOpened: Emit([](AdNetworkListener& l) { l.OnInterstitialOpened(); }); break;
    case Event::InterstitialClosed: Emit([](AdNetworkListener& l) { l.OnInterstitialClosed(); }); break;
    case Event::RewardedOpened: Emit([](AdNetworkListener& l) { l.OnRewardedVideoOpened(); }); break;
    case Event::RewardedClosed: Emit([](AdNetworkListener& l) { l.OnRewardedVideoClosed(); }); break;
    case Event::RewardedAvailable: Emit([](AdNetworkListener& l) { l.OnRewardedVideoAvailabilityChanged(true); }); break;
    case Event::RewardedUnavailable: Emit([](AdNetworkListener& l) { l.OnRewardedVideoAvailabilityChanged(false); }); break;
    case Event::RewardedStarted: Emit([](AdNetworkListener& l) { l.OnRewardedVideoStarted(); }); break;
    case Event::RewardedRewarded: Emit([](AdNetworkListener& l) { l.OnRewardedVideoRewarded(placement); }); break;
    case Event::RewardedShowFailed: Emit([](AdNetworkListener& l) { l.OnRewardedVideoShowFailed("no fill"); }); break;
  }
}
