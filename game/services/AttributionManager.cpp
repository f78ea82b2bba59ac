/*
 * Reads and checks the key once, in Awake, and holds it in key_; a setting changed later has no
 * effect until Awake runs again. Start and each resume both go through AttributionConnect, which
 * does nothing while key_ is empty, so Awake has to come first.
 */
#include "game/services/AttributionManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/AttributionSdk.h"
#include "engine/platform/KeySettings.h"

bool AttributionManager::IsValidKey(const std::string& key) {
  // The length test also rejects an empty key, which all_of alone would accept.
  return key.size() == 32 &&
         std::all_of(key.begin(), key.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

std::optional<std::string> AttributionManager::ATTRIBUTION_SDK_KEY() {
  auto key = KeySettings::Find("attributionKey", "PATHPAW_ATTRIBUTION_KEY");
  if (!key || !IsValidKey(*key)) return std::nullopt;
  return key;
}

void AttributionManager::Awake() {
  key_ = ATTRIBUTION_SDK_KEY();
  // Only the key's fingerprint is ever logged.
  if (!key_)
    Log::Error(
        "attribution off: the attribution key setting (attributionKey) is missing or not 32 upper-case letters and "
        "digits");
  else
    Log::Debug("attribution key " + AttributionSdk::KeyId(*key_));
}

void AttributionManager::Start() { AttributionConnect(); }

void AttributionManager::OnApplicationPause(bool paused) {
  if (!paused) AttributionConnect();
}

void AttributionManager::AttributionConnect() {
  if (key_) AttributionSdk::Current().Connect(*key_);
}
