#pragma once
#include <atomic>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/Analytics.h"

// Starts the social and game analytics SDKs. On iOS-like platforms the
// analytics SDK starts only once the tracking-authorization answer (any
// answer) has come; that answer may arrive on another thread and only sets
// a flag that the next frame acts on.
class AnalyticsInit : public Behaviour, public TrackingAuthorizationListener {
 public:
  enum class Platform { Android, IOS };
  // The "platform" setting: "ios" or "android" (the default).
  static Platform PlatformSetting();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void OnTrackingNotDetermined() override { _attDone = true; }
  void OnTrackingRestricted() override { _attDone = true; }
  void OnTrackingDenied() override { _attDone = true; }
  void OnTrackingAuthorized() override { _attDone = true; }

 private:
  void SocialInit();
  void InitAnalytics();
  // Created once on first use and shared by every initialisation.
  static const std::function<void()>& SocialInitComplete();

  std::atomic<bool> _attDone{false};
  bool requested_ = false;
};
