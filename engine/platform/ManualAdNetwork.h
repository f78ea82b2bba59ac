#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "engine/platform/AdNetwork.h"

// An ad network driven by hand: it records what it is asked, answers the
// readiness tests from flags, and sends each event only when told to, on
// whichever thread tells it.
class ManualAdNetwork : public AdNetwork {
 public:
  void Init(const std::string& appKey) override;
  void LoadBanner(AdSize size, BannerPosition position) override;
  void DisplayBanner() override { Record("DisplayBanner"); }
  void HideBanner() override { Record("HideBanner"); }
  void LoadInterstitial() override { Record("LoadInterstitial"); }
  bool IsInterstitialReady() override { return interstitialReady; }
  void ShowInterstitial() override { Record("ShowInterstitial"); }
  bool IsRewardedVideoAvailable() override { return rewardedAvailable; }
  void ShowRewardedVideo() override { Record("ShowRewardedVideo"); }
  void OnApplicationPause(bool paused) override { Record(paused ? "Pause(true)" : "Pause(false)"); }

  void InterstitialShowFailed(const std::string& error = "failed");
  void InterstitialOpened();
  void InterstitialClosed();
  void RewardedVideoOpened();
  void RewardedVideoClosed();
  void RewardedVideoAvailabilityChanged(bool available);
  void RewardedVideoStarted();
  void RewardedVideoRewarded(const std::string& placement = "DefaultRewardedVideo");
  void RewardedVideoShowFailed(const std::string& error = "failed");

  // How often name was called (main thread only).
  int Count(const std::string& name) const;
  const std::vector<std::string>& calls() const { return calls_; }

  std::atomic<bool> interstitialReady{false};
  std::atomic<bool> rewardedAvailable{false};

 private:
  void Record(std::string call) { calls_.push_back(std::move(call)); }
  std::vector<std::string> calls_;
};
