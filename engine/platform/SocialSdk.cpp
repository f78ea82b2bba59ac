/*
 * Holds the process's one social SDK, creating the desktop one on first use if the slot is empty.
 * That one logs events as JSON lines.
 */
#include "engine/platform/SocialSdk.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/platform/DataFolder.h"
#include "engine/platform/JsonLinesFile.h"

namespace {
std::unique_ptr<SocialSdk>& SocialSlot() {
  static std::unique_ptr<SocialSdk> sdk;
  return sdk;
}
}  // namespace

SocialSdk& SocialSdk::Current() {
  auto& sdk = SocialSlot();
  if (!sdk) sdk = std::make_unique<JsonLinesSocialSdk>();
  return *sdk;
}

// Destroys the previous SDK, so references obtained from Current() must not be kept across this
// call.
void SocialSdk::Install(std::unique_ptr<SocialSdk> sdk) { SocialSlot() = std::move(sdk); }

void JsonLinesSocialSdk::Write(const char* event) const {
  if (!writing_) return;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  JsonLinesFile(file_.empty() ? DataFolder::Path() / "social.jsonl" : file_).Append({{"event", event}, {"time", ms}});
}

// The event is logged on the first call only, but the callback runs on every call, before Init
// returns.
void JsonLinesSocialSdk::Init(std::function<void()> onInitComplete) {
  if (!initialized_) {
    initialized_ = true;
    Write("initialize");
  }
  if (onInitComplete) onInitComplete();
}

void JsonLinesSocialSdk::ActivateApp() { Write("activate_app"); }
