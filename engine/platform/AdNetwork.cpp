/*
 * Keeps a mutex-guarded list of listener pointers, and one process-wide network that Install
 * replaces and Current hands out.
 */
#include "engine/platform/AdNetwork.h"

#include <algorithm>

namespace {
std::unique_ptr<AdNetwork>& AdNetworkSlot() {
  static std::unique_ptr<AdNetwork> network;
  return network;
}
}  // namespace

void AdNetwork::AddListener(AdNetworkListener* listener) {
  std::lock_guard lock(listenersMutex_);
  // Adding the same pointer again changes nothing, so one event reaches a listener once.
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void AdNetwork::RemoveListener(AdNetworkListener* listener) {
  std::lock_guard lock(listenersMutex_);
  std::erase(listeners_, listener);
}

AdNetwork* AdNetwork::Current() { return AdNetworkSlot().get(); }

void AdNetwork::Install(std::unique_ptr<AdNetwork> network) { AdNetworkSlot() = std::move(network); }
