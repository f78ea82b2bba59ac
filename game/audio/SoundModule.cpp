/*
 * Registers the sound, vibration and settings components by name, together with the sound sequence
 * clip and the clip event methods, after making sure that a current engine has an audio system.
 */
#include "game/audio/SoundModule.h"

#include "engine/anim/SequenceClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "game/audio/ClipEventReceiver.h"
#include "game/audio/InputEventReceivers.h"
#include "game/audio/PlayBGMOnStart.h"
#include "game/audio/PlaySE.h"
#include "game/audio/PlaySESequenceClip.h"
#include "game/audio/SettingsButton.h"
#include "game/audio/SettingsDialogManager.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VibrationManager.h"

// HasCurrent is tested first because Current() is used only when an engine exists; with no engine,
// the audio setup is skipped and the names are still registered.
void RegisterSoundComponents() {
  // Engines that did not set up audio themselves (tools, tests) get the
  // silent, frame-clocked kind, so the managers' clips still load.
  if (Engine::HasCurrent() && !Engine::Current().GetSystem<AudioSystem>()) {
    AudioOptions o;
    o.mode = AudioOutputMode::Pumped;
    RegisterAudioComponents(o);
  }
  // The strings are the names that content uses, so renaming a class must not change them.
  ComponentRegistry::Register<SoundManager>("SoundManager");
  ComponentRegistry::Register<VibrationManager>("VibrationManager");
  ComponentRegistry::Register<ClipEventReceiver>("ClipEventReceiver");
  ComponentRegistry::Register<PlaySE>("PlaySE");
  ComponentRegistry::Register<ButtonEventReceiver>("ButtonEventReceiver");
  ComponentRegistry::Register<ToggleEventReceiver>("ToggleEventReceiver");
  ComponentRegistry::Register<SliderEventReceiver>("SliderEventReceiver");
  ComponentRegistry::Register<PlayBGMOnStart>("PlayBGMOnStart");
  ComponentRegistry::Register<SettingsDialogManager>("SettingsDialogManager");
  ComponentRegistry::Register<SettingsButton>("SettingsButton");
  // A sequence clip is not a component and goes into its own registry.
  SequenceClipRegistry::Register<PlaySESequenceClip>("PlaySESequenceClip");
  ClipEventReceiver::RegisterEventMethods();
}
