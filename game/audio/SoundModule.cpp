#include "game/audio/SoundModule.h"

#include "engine/anim/SequenceClip.h"
#include "engine/core/ComponentRegistry.h"
#include "game/audio/ClipEventReceiver.h"
#include "game/audio/InputEventReceivers.h"
#include "game/audio/PlaySE.h"
#include "game/audio/PlaySESequenceClip.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VibrationManager.h"

void RegisterSoundComponents() {
  ComponentRegistry::Register<SoundManager>("SoundManager");
  ComponentRegistry::Register<VibrationManager>("VibrationManager");
  ComponentRegistry::Register<ClipEventReceiver>("ClipEventReceiver");
  ComponentRegistry::Register<PlaySE>("PlaySE");
  ComponentRegistry::Register<ButtonEventReceiver>("ButtonEventReceiver");
  ComponentRegistry::Register<ToggleEventReceiver>("ToggleEventReceiver");
  ComponentRegistry::Register<SliderEventReceiver>("SliderEventReceiver");
  SequenceClipRegistry::Register<PlaySESequenceClip>("PlaySESequenceClip");
  ClipEventReceiver::RegisterEventMethods();
}
