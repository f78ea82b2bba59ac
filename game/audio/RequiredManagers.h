#pragma once
#include <stdexcept>

#include "game/audio/SoundManager.h"
#include "game/audio/VibrationManager.h"

// The managers as scene components reach them. A missing one has already
// been logged by Instance(); the call then fails with an error that the
// caller's event or routine reports, instead of going through nothing.
inline SoundManager& RequireSoundManager() {
  if (SoundManager* s = SoundManager::Instance()) return *s;
  throw std::runtime_error("SoundManager is nothing.");
}
inline VibrationManager& RequireVibrationManager() {
  if (VibrationManager* v = VibrationManager::Instance()) return *v;
  throw std::runtime_error("VibrationManager is nothing.");
}
