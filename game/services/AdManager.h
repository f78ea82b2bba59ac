#pragma once
#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/AdNetwork.h"
#include "game/shell/SingletonBehaviour.h"

// The app's single gateway to the ad network: starts it, keeps a banner at
// the bottom, shows paced interstitials and rewarded videos, and pauses the
// game while a full-screen ad is open. It lives in the persistent object so
// that the pacing survives reloads of Main.
//
// The network may report from any thread; its events only set the atomic
// flags below, and everything that follows runs in Update on the main thread.
class AdManager : public SingletonBehaviour<AdManager>, private AdNetworkListener {
 public:
  // The application key setting: 9 lower-case hexadecimal characters. nullopt
  // when it is missing or malformed (ads then stay off).
  static std::optional<std::string> MEDIATION_APP_KEY();
  static bool IsValidAppKey(const std::string& key);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void LoadBannerAds();
  void ShowBannerAd();
  void HideBanner();
  void InitializeInterstitialAds();
  bool IsLoadedInterstitial();
  void ShowInterstitial();
  void InterstitialIntervalReset();
  void InitializeRewardedAds();
  bool IsLoadedRewardVideo();
  void ShowRewardVideo(std::function<void(bool)> callback);

  static constexpr int ASYNC_FRAME_LIMIT = 60;

  // For tests and the debug panel.
  bool adsOn() const { return network_ != nullptr; }
  int interstitialAdReqCount() const { return _interstitialAdReqCount; }
  double interstitialViewTime() const { return _interstitialViewTime; }
  float savedTimeScale() const { return _timeScale; }

 private:
  void LoadInterstitial();
  void RewardAdCallbackClose(bool success);
  void pauseGame();
  void resumeGame();
  // The engine's real-time clock: injectable, and unaffected by the time scale.
  static double LocalNow();

  void OnInterstitialShowFailed(const std::string& error) override;
  void OnInterstitialOpened() override;
  void OnInterstitialClosed() override;
  void OnRewardedVideoOpened() override;
  void OnRewardedVideoClosed() override;
  void OnRewardedVideoAvailabilityChanged(bool available) override;
  void OnRewardedVideoStarted() override;
  void OnRewardedVideoRewarded(const std::string& placement) override;
  void OnRewardedVideoShowFailed(const std::string& error) override;

  AdNetwork* network_ = nullptr;
  bool interstitialSubscribed_ = false;
  bool rewardedSubscribed_ = false;
  bool adOpen_ = false;  // between a pause and its resume

  double _interstitialViewTime = 0.0;
  int _interstitialAdReqCount = 0;
  std::atomic<bool> _interstitialAdOpen{false};
  std::atomic<bool> _interstitialAdClose{false};
  std::function<void(bool)> _rewardAdCallback;
  int _async_frame_count = 0;
  std::atomic<bool> _rewardAdOpen{false};
  std::atomic<bool> _rewardAdClose{false};
  std::atomic<bool> _rewardAdFinish{false};
  float _timeScale = 0.0f;
  const int _adSkip = 3;
  const double _adInteval = 90.0;
};
