/*
 * Forwards game-flow feedback to the sound and vibration managers when they exist. Sound calls let
 * exceptions through; only Vibrate catches them.
 */
#include "game/audio/PlayFeedback.h"

#include <exception>

#include "engine/core/Log.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VibrationManager.h"

namespace PlayFeedback {
namespace {
// Existence is asked first, so Instance is not called when there is no manager.
SoundManager* Sound() { return SoundManager::ExistsInstance() ? SoundManager::Instance() : nullptr; }
}  // namespace

void SE(const std::string& address) {
  if (SoundManager* s = Sound()) s->PlaySE(address);
}

void Voice(const std::string& address) {
  if (SoundManager* s = Sound()) s->PlayVoice(address);
}

void StartLoop(const std::string& address) {
  if (SoundManager* s = Sound()) s->PlaySELoop(address);
}

void StopLoop(const std::string& address) {
  if (SoundManager* s = Sound()) s->StopSELoop(address);
}

void Vibrate(VibrationType type) {
  // A missing manager is silent; only a failed vibration is logged.
  if (!VibrationManager::ExistsInstance()) return;
  try {
    VibrationManager::Instance()->PlayVibration(type);
  } catch (const std::exception& e) {
    Log::Warning(std::string("vibration failed: ") + e.what());
  }
}
}  // namespace PlayFeedback
