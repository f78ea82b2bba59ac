/*
 * Declares one receiver per kind of control, each holding what to play as public fields that
 * Fields exposes for loading. The handlers read these fields when the control fires, so a change
 * made after Awake applies from the next input on.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/audio/VibrationType.h"

// Sound and vibration for the control on the same object, attached at
// creation and held for the control's life.
class ButtonEventReceiver : public Behaviour {
 public:
  std::string onClickPlaySEFilename;
  // One entry is picked at random per click; an empty list plays nothing, and a single entry acts
  // as a fixed sound.
  std::vector<std::string> randomPlaySEFilenames;
  std::vector<std::string> randomPlayVoiceFilenames;
  VibrationType vibrationType = VibrationType::None;

  void Awake() override;
  void OnClick();

  template <class F>
  static void Fields(F& f) {
    f.Add("onClickPlaySEFilename", &ButtonEventReceiver::onClickPlaySEFilename);
    f.Add("randomPlaySEFilenames", &ButtonEventReceiver::randomPlaySEFilenames);
    f.Add("randomPlayVoiceFilenames", &ButtonEventReceiver::randomPlayVoiceFilenames);
    f.Add("vibrationType", &ButtonEventReceiver::vibrationType);
  }
};

// Only a change to on plays.
class ToggleEventReceiver : public Behaviour {
 public:
  std::string onClickPlaySEFilename;
  // None keeps the toggle from looking up the vibration manager.
  VibrationType vibrationType = VibrationType::None;

  void Awake() override;
  void OnValueChanged(bool isOn);

  template <class F>
  static void Fields(F& f) {
    f.Add("onClickPlaySEFilename", &ToggleEventReceiver::onClickPlaySEFilename);
    f.Add("vibrationType", &ToggleEventReceiver::vibrationType);
  }
};

// Plays a sound on slider changes and has no vibration setting.
class SliderEventReceiver : public Behaviour {
 public:
  std::string onClickPlaySEFilename;

  void Awake() override;
  void OnValueChanged(float value);

  template <class F>
  static void Fields(F& f) {
    f.Add("onClickPlaySEFilename", &SliderEventReceiver::onClickPlaySEFilename);
  }
};
