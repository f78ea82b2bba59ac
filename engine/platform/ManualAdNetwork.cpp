/*
 * Keeps requests and events apart so that a caller can play the ad SDK's part step by step.
 * Requests are appended as text to calls_ and trigger no event; the event methods pass the
 * matching listener call to Emit and leave calls_ alone. A full ad flow therefore needs the caller
 * to fire its events in the wanted order.
 */
#include "engine/platform/ManualAdNetwork.h"

#include <algorithm>

void ManualAdNetwork::Init(const std::string& appKey) { Record("Init(" + appKey + ")"); }

void ManualAdNetwork::LoadBanner(AdSize size, BannerPosition position) {
  Record("LoadBanner(" + std::to_string(size.width) + "x" + std::to_string(size.height) +
         (position == BannerPosition::Bottom ? ",bottom)" : ",top)"));
}

void ManualAdNetwork::InterstitialShowFailed(const std::string& error) {
  Emit([&](AdNetworkListener& l) { l.OnInterstitialShowFailed(error); });
}
void ManualAdNetwork::InterstitialOpened() {
  Emit([](AdNetworkListener& l) { l.OnInterstitialOpened(); });
}
void ManualAdNetwork::InterstitialClosed() {
  Emit([](AdNetworkListener& l) { l.OnInterstitialClosed(); });
}
void ManualAdNetwork::RewardedVideoOpened() {
  Emit([](AdNetworkListener& l) { l.OnRewardedVideoOpened(); });
}
void ManualAdNetwork::RewardedVideoClosed() {
  Emit([](AdNetworkListener& l) { l.OnRewardedVideoClosed(); });
}
// Sends the event without touching rewardedAvailable; set the flag first if a listener is going to
// query it.
void ManualAdNetwork::RewardedVideoAvailabilityChanged(bool available) {
  Emit([=](AdNetworkListener& l) { l.OnRewardedVideoAvailabilityChanged(available); });
}
void ManualAdNetwork::RewardedVideoStarted() {
  Emit([](AdNetworkListener& l) { l.OnRewardedVideoStarted(); });
}
void ManualAdNetwork::RewardedVideoRewarded(const std::string& placement) {
  Emit([&](AdNetworkListener& l) { l.OnRewardedVideoRewarded(placement); });
}
void ManualAdNetwork::RewardedVideoShowFailed(const std::string& error) {
  Emit([&](AdNetworkListener& l) { l.OnRewardedVideoShowFailed(error); });
}

// Compares whole entries, arguments included: Count("Pause(true)") finds pauses, but
// Count("LoadBanner") gives 0 because the recorded text goes on with the size.
int ManualAdNetwork::Count(const std::string& name) const {
  return static_cast<int>(std::count(calls_.begin(), calls_.end(), name));
}
