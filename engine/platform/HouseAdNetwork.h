#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/AdNetwork.h"

// What the house network has on screen, for whoever draws it.
struct HouseAdView {
  enum class Card { None, Interstitial, Rewarded };
  bool banner = false;       // the strip at the bottom is showing
  Card card = Card::None;    // the full-screen card that is open
  double secondsOpen = 0.0;  // real seconds since the card opened
  bool closeEnabled = false;
  int secondsLeft = 0;  // rewarded: whole seconds until the reward (0 once earned)
  bool rewardEarned = false;
  int campaign = 0;  // which house message the banner and cards show
};

// The desktop ad network: the game's own messages, drawn by the engine. Loads
// take real time, the interstitial's close control comes on after a few
// seconds, the rewarded video counts down to its reward. Events go out on
// the network's own thread, as a phone SDK's do.
class HouseAdNetwork : public AdNetwork {
 public:
  enum class Failure { None, Load, Show };
  struct Options {
    double loadSeconds = 1.0;
    double interstitialCloseDelay = 3.0;
    double rewardSeconds = 5.0;
    // Off where the platform has no threads: events are then delivered on
    // the calling thread, after the call's own work.
#ifdef __EMSCRIPTEN__
    bool threaded = false;
#else
    bool threaded = true;
#endif
    // Real seconds; empty: the engine's real-time clock.
    std::function<double()> clock;
    Failure failNext = Failure::None;
  };
  HouseAdNetwork() : HouseAdNetwork(Options{}) {}
  explicit HouseAdNetwork(Options options);
  ~HouseAdNetwork() override;

  void Init(const std::string& appKey) override;
  void LoadBanner(AdSize size, BannerPosition position) override;
  void DisplayBanner() override;
  void HideBanner() override;
  void LoadInterstitial() override;
  bool IsInterstitialReady() override;
  void ShowInterstitial() override;
  bool IsRewardedVideoAvailable() override;
  void ShowRewardedVideo() override;
  void OnApplicationPause(bool paused) override;

  // The next interstitial or rewarded load (or show) fails.
  void FailNext(Failure failure);
  // Every frame, on the main thread: loads and countdowns whose time has come.
  void Advance();
  HouseAdView View() const;
  // The card's close control; false (and nothing happens) while it is not enabled.
  bool Close();
  // Blocks until every event sent so far has reached the listeners.
  void WaitIdle();
  AdSize bannerSize() const;

  // The failure setting "houseAdFailure" ("none", "load", "show").
  static Failure FailureSetting();
  static constexpr int CampaignCount = 3;

 private:
  enum class Event {
    InterstitialShowFailed, InterstitialOpened, InterstitialClosed, RewardedOpened, RewardedClosed,
    RewardedAvailable, RewardedUnavailable, RewardedStarted, RewardedRewarded, RewardedShowFailed };
  enum class Stage { Idle, Loading, Ready, Showing };
  struct Slot {
    Stage stage = Stage::Idle;
    double readyAt = 0.0;
    bool loadFails = false;
    double openedAt = 0.0;
  };

  double Now() const;
  void StartLoad(Slot& slot, double now);
  void Send(std::vector<Event> events);
  void Deliver(Event e);
  void Run();

  Options options_;
  mutable std::mutex mutex_;
  bool initialized_ = false;
  bool bannerRequested_ = false, bannerWanted_ = false;
  double bannerReadyAt_ = 0.0;
  AdSize bannerSize_;
  Slot interstitial_, rewarded_;
  bool rewardEarned_ = false;
  Failure failNext_ = Failure::None;
  int campaign_ = 0;

  std::mutex queueMutex_;
  std::condition_variable queueChanged_;
  std::deque<Event> queue_;
  bool delivering_ = false, stopping_ = false;
  std::thread thread_;
};
