#include "game/audio/SoundModule.h"

#include "engine/core/ComponentRegistry.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VibrationManager.h"

void RegisterSoundComponents() {
  ComponentRegistry::Register<SoundManager>("SoundManager");
  ComponentRegistry::Register<VibrationManager>("VibrationManager");
}
