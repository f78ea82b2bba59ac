#pragma once
#include "game/shell/SingletonBehaviour.h"

// The app's ad service. Interstitials are requested here under a pacing
// rule; until the ad network is wired in, requests are counted and logged
// so that callers and tests can see them.
class AdManager : public SingletonBehaviour<AdManager> {
 public:
  void ShowInterstitial();
  int interstitialRequests() const { return interstitialRequests_; }

 private:
  int interstitialRequests_ = 0;
};
