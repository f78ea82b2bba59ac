/*
 * Connects UI controls to sound and vibration. Each Awake finds the control on its own object and
 * adds a listener that forwards to the handler, which skips every setting left empty or at None.
 * Without a matching control nothing is attached and the receiver stays idle.
 */
#include "game/audio/InputEventReceivers.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/audio/RequiredManagers.h"
#include "game/audio/VibrationManager.h"
#include "game/toolkit/ArrayExtensions.h"

void ButtonEventReceiver::Awake() {
  // The listener captures a raw this, so the receiver must stay alive for as long as the control
  // can fire.
  if (auto* b = GetComponent<Button>()) b->onClick().AddListener([this] { OnClick(); });
}

void ButtonEventReceiver::OnClick() {
  // The three sound settings are independent: with all of them filled, one click plays a random
  // effect, a random voice and the fixed effect.
  if (!randomPlaySEFilenames.empty())
    RequireSoundManager().PlaySE(ArrayExtensions::RandomChoose(randomPlaySEFilenames), 0, 1.0f, 1.0f);
  if (!randomPlayVoiceFilenames.empty())
    RequireSoundManager().PlayVoice(ArrayExtensions::RandomChoose(randomPlayVoiceFilenames), 0, 1.0f, 1.0f);
  if (!onClickPlaySEFilename.empty()) RequireSoundManager().PlaySE(onClickPlaySEFilename, 0, 1.0f, 1.0f);
  // Looked up only when there is a pattern: a button with nothing to do
  // touches no manager.
  if (vibrationType != VibrationType::None) RequireVibrationManager().PlayVibration(vibrationType);
}

void ToggleEventReceiver::Awake() {
  if (auto* t = GetComponent<Toggle>()) t->onValueChanged().AddListener([this](bool on) { OnValueChanged(on); });
}

void ToggleEventReceiver::OnValueChanged(bool isOn) {
  if (!isOn) return;
  if (!onClickPlaySEFilename.empty()) RequireSoundManager().PlaySE(onClickPlaySEFilename, 0, 1.0f, 1.0f);
  if (vibrationType != VibrationType::None) RequireVibrationManager().PlayVibration(vibrationType);
}

void SliderEventReceiver::Awake() {
  if (auto* s = GetComponent<Slider>()) s->onValueChanged().AddListener([this](float v) { OnValueChanged(v); });
}

void SliderEventReceiver::OnValueChanged(float) {
  // The value is ignored, so each notification asks for the sound again; ten changes during a drag
  // make ten requests.
  if (!onClickPlaySEFilename.empty()) RequireSoundManager().PlaySE(onClickPlaySEFilename, 0, 1.0f, 1.0f);
}
