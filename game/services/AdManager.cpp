#include "game/services/AdManager.h"

#include "engine/core/Log.h"

void AdManager::ShowInterstitial() {
  ++interstitialRequests_;
  Log::Debug("interstitial requested (" + std::to_string(interstitialRequests_) + ")");
}
