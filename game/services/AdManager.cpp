#include "game/services/AdManager.h"

#include "engine/core/Log.h"

void AdManager::ShowInterstitial() {
  ++interstitialRequests_;
  Log::Info("interstitial requested (" + std::to_string(interstitialRequests_) + ")");
}
