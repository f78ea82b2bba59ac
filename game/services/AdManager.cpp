#include "game/services/AdManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/KeySettings.h"

#include "game/audio/SoundManager.h"

namespace {
// Ads pause the music and stop effects; without a sound manager the lookup
// has logged its missing-manager line and the ad goes on silently.
void SoundPauseBGM() {
  if (SoundManager* s = SoundManager::Instance()) s->PauseBGM();
}
void SoundStopSE() {
  if (SoundManager* s = SoundManager::Instance()) s->StopSE();
}
void SoundReplayBGM() {
  if (SoundManager* s = SoundManager::Instance()) s->ReplayBGM();
}
}  // namespace

bool AdManager::IsValidAppKey(const std::string& key) {
  return key.size() == 9 &&
         std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<std::string> AdManager::MEDIATION_APP_KEY() {
  auto key = KeySettings::Find("adAppKey", "PATHPAW_AD_APP_KEY");
  if (!key || !IsValidAppKey(*key)) return std::nullopt;
  return key;
}

double AdManager::LocalNow() { return Time::realtimeSinceStartupAsDouble(); }

void AdManager::Awake() {
  _interstitialViewTime = LocalNow();
  AdNetwork* network = AdNetwork::Current();
  if (!network) {
    Log::Warning("ads off: no ad network is installed");
    return;
  }
  // The key's value is never logged, only whether it is usable.
  if (!MEDIATION_APP_KEY()) {
    Log::Error("ads off: the ad application key setting (adAppKey) is missing or not 9 lower-case hexadecimal characters");
    return;
  }
  network_ = network;
  InitializeInterstitialAds();
  InitializeRewardedAds();
  network_->Init(*MEDIATION_APP_KEY());
}

void AdManager::Start() {
  LoadBannerAds();
  ShowBannerAd();
  LoadInterstitial();
  InterstitialIntervalReset();
}

void AdManager::OnDestroy() {
  // Unsubscribing waits for a delivery in progress, so no event reaches a dead manager.
  if (network_) network_->RemoveListener(this);
  network_ = nullptr;
  SingletonBehaviour<AdManager>::OnDestroy();
}

void AdManager::OnApplicationPause(bool paused) {
  if (network_) network_->OnApplicationPause(paused);
}

void AdManager::LoadBannerAds() {
  if (network_) network_->LoadBanner(AdSize{320, 50}, BannerPosition::Bottom);
}
void AdManager::ShowBannerAd() {
  if (network_) network_->DisplayBanner();
}
void AdManager::HideBanner() {
  if (network_) network_->HideBanner();
}

// One listener stands for every handler; the two calls keep the formats'
// start-up steps apart, as callers expect.
void AdManager::InitializeInterstitialAds() {
  if (!network_ || interstitialSubscribed_) return;
  interstitialSubscribed_ = true;
  network_->AddListener(this);
}
void AdManager::InitializeRewardedAds() {
  if (!network_ || rewardedSubscribed_) return;
  rewardedSubscribed_ = true;
  network_->AddListener(this);
}

bool AdManager::IsLoadedInterstitial() { return network_ && network_->IsInterstitialReady(); }
bool AdManager::IsLoadedRewardVideo() { return network_ && network_->IsRewardedVideoAvailable(); }

void AdManager::LoadInterstitial() {
  if (network_) network_->LoadInterstitial();
}

void AdManager::ShowInterstitial() {
  ++_interstitialAdReqCount;
  if (IsLoadedInterstitial() && (_interstitialViewTime < LocalNow() || _interstitialAdReqCount > _adSkip))
    network_->ShowInterstitial();
}

void AdManager::InterstitialIntervalReset() {
  _interstitialViewTime = LocalNow() + _adInteval;
  _interstitialAdReqCount = 0;
}

void AdManager::ShowRewardVideo(std::function<void(bool)> callback) {
  _rewardAdCallback = std::move(callback);
  if (!_rewardAdCallback) return;
  if (!IsLoadedRewardVideo()) {
    _rewardAdCallback(false);
    return;
  }
  _rewardAdOpen = false;
  _rewardAdClose = false;
  _rewardAdFinish = false;
  _async_frame_count = 0;
  network_->ShowRewardedVideo();
}

void AdManager::Update() {
  // A reloaded scene resets the time scale on its first frame; while an ad
  // is still open that must not set the game going under it.
  if (adOpen_ && Time::timeScale() > 0.0f) {
    _timeScale = Time::timeScale();
    Time::SetTimeScale(0.0f);
  }
  if (_rewardAdOpen.exchange(false)) {
    pauseGame();
  } else if (_rewardAdClose) {
    if (_rewardAdFinish) {
      _rewardAdClose = false;
      InterstitialIntervalReset();
      RewardAdCallbackClose(true);
    } else if (_async_frame_count < ASYNC_FRAME_LIMIT) {
      // The reward event may come after the close event.
      ++_async_frame_count;
    } else {
      _rewardAdClose = false;
      RewardAdCallbackClose(false);
    }
  }

  if (_interstitialAdOpen.exchange(false)) {
    pauseGame();
    return;
  }
  if (_interstitialAdClose.exchange(false)) {
    resumeGame();
    LoadInterstitial();
    InterstitialIntervalReset();
  }
}

void AdManager::RewardAdCallbackClose(bool success) {
  resumeGame();
  // Moved out first: the callback may start the next video.
  auto callback = std::move(_rewardAdCallback);
  _rewardAdCallback = nullptr;
  if (callback) callback(success);
}

void AdManager::pauseGame() {
  adOpen_ = true;
  SoundPauseBGM();
  SoundStopSE();
  if (Time::timeScale() > 0.0f) {
    _timeScale = Time::timeScale();
    Time::SetTimeScale(0.0f);
  }
}

void AdManager::resumeGame() {
  adOpen_ = false;
  SoundReplayBGM();
  if (_timeScale > 0.0f) {
    Time::SetTimeScale(_timeScale);
    _timeScale = 0.0f;
  }
}

void AdManager::OnInterstitialShowFailed(const std::string&) { _interstitialAdClose = true; }
void AdManager::OnInterstitialOpened() { _interstitialAdOpen = true; }
void AdManager::OnInterstitialClosed() { _interstitialAdClose = true; }
void AdManager::OnRewardedVideoOpened() { _rewardAdOpen = true; }
void AdManager::OnRewardedVideoClosed() { _rewardAdClose = true; }
void AdManager::OnRewardedVideoAvailabilityChanged(bool) {}
void AdManager::OnRewardedVideoStarted() {}
void AdManager::OnRewardedVideoRewarded(const std::string&) { _rewardAdFinish = true; }
void AdManager::OnRewardedVideoShowFailed(const std::string&) { _rewardAdClose = true; }
