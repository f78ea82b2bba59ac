#pragma once
#include <optional>
#include <string>

#include "game/shell/SingletonBehaviour.h"

// Connects the install-attribution SDK when the app starts and on every
// return from the background.
class AttributionManager : public SingletonBehaviour<AttributionManager> {
 public:
  // The API key setting: 32 upper-case letters and digits. nullopt when it
  // is missing or malformed (attribution then stays off).
  static std::optional<std::string> ATTRIBUTION_SDK_KEY();
  static bool IsValidKey(const std::string& key);

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  void AttributionConnect();

 private:
  std::optional<std::string> key_;
};
