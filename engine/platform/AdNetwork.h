#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// What the game hears back from an ad network. A real SDK calls these from
// its own threads, so implementations must only record what happened.
class AdNetworkListener {
 public:
  virtual ~AdNetworkListener() = default;
  virtual void OnInterstitialShowFailed(const std::string& /*error*/) {}
  virtual void OnInterstitialOpened() {}
  virtual void OnInterstitialClosed() {}
  virtual void OnRewardedVideoOpened() {}
  virtual void OnRewardedVideoClosed() {}
  virtual void OnRewardedVideoAvailabilityChanged(bool /*available*/) {}
  virtual void OnRewardedVideoStarted() {}
  virtual void OnRewardedVideoRewarded(const std::string& /*placement*/) {}
  virtual void OnRewardedVideoShowFailed(const std::string& /*error*/) {}
};

struct AdSize {
  int width = 320;
  int height = 50;
};
enum class BannerPosition { Bottom, Top };

// An ad mediation SDK: one initialisation for every format, a banner, an
// interstitial and a rewarded video. A phone build plugs its SDK in here.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  virtual void Init(const std::string& appKey) = 0;
  virtual void LoadBanner(AdSize size, BannerPosition position) = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void ShowInterstitial() = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual void OnApplicationPause(bool paused) = 0;

  // Listeners may be added and removed from the main thread while events are
  // being delivered elsewhere; removal waits for a delivery in progress.
  void AddListener(AdNetworkListener* listener);
  void RemoveListener(AdNetworkListener* listener);

  // The network the app talks to; null until one is installed.
  static AdNetwork* Current();
  static void Install(std::unique_ptr<AdNetwork> network);

 protected:
  // Calls fn on every listener, on the calling thread.
  template <class F>
  void Emit(F fn) {
    std::lock_guard lock(listenersMutex_);
    for (AdNetworkListener* l : listeners_) fn(*l);
  }

 private:
  std::mutex listenersMutex_;
  std::vector<AdNetworkListener*> listeners_;
};
