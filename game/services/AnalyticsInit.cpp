/*
 * Runs the start-up of two SDKs from the component's lifecycle calls. Awake and each return from
 * the background go through SocialInit, which activates the social SDK or initialises it first.
 * Start either initialises analytics directly or asks for tracking authorization, whose answer
 * reaches Update through the atomic _attDone.
 */
#include "game/services/AnalyticsInit.h"

#include "engine/core/Log.h"
#include "engine/platform/ServiceSettings.h"
#include "engine/platform/SocialSdk.h"

AnalyticsInit::Platform AnalyticsInit::PlatformSetting() {
  auto v = ServiceSettings::Find("platform", "PATHPAW_PLATFORM");
  if (!v || *v == "android") return Platform::Android;
  if (*v == "ios") return Platform::IOS;
  Log::Warning("platform setting '" + *v + "' is not android or ios; android is used");
  return Platform::Android;
}

const std::function<void()>& AnalyticsInit::SocialInitComplete() {
  static const std::function<void()> callback = [] { SocialSdk::Current().ActivateApp(); };
  return callback;
}

void AnalyticsInit::SocialInit() {
  SocialSdk& social = SocialSdk::Current();
  if (social.IsInitialized())
    social.ActivateApp();
  else
    social.Init(SocialInitComplete());
}

void AnalyticsInit::InitAnalytics() { Analytics::Sdk().Initialize(); }

void AnalyticsInit::Awake() { SocialInit(); }

void AnalyticsInit::Start() {
  if (PlatformSetting() == Platform::IOS) {
    requested_ = true;
    Analytics::Sdk().RequestTrackingAuthorization(this);
  } else {
    InitAnalytics();
  }
}

void AnalyticsInit::Update() {
  // exchange reads and clears the flag in one step, so one answer starts analytics once and an
  // answer landing between the two is not lost.
  if (_attDone.exchange(false)) InitAnalytics();
}

void AnalyticsInit::OnDestroy() {
  // Waits for an answer being delivered, so none reaches a dead component.
  if (requested_) Analytics::Sdk().ForgetListener(this);
}

void AnalyticsInit::OnApplicationPause(bool paused) {
  if (!paused) SocialInit();
}
