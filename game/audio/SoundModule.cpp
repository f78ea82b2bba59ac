#include "game/audio/SoundModule.h"

#include "engine/core/ComponentRegistry.h"
#include "game/audio/SoundManager.h"

void RegisterSoundComponents() { ComponentRegistry::Register<SoundManager>("SoundManager"); }
