#pragma once
#include "game/audio/VibrationType.h"
#include "game/shell/SingletonBehaviour.h"

// The player's vibration switch (kept in Settings_Data as "Vibration") in
// front of the host's vibrator: with it off, no host call is made at all.
class VibrationManager : public SingletonBehaviour<VibrationManager> {
 public:
  void Awake() override;

  bool IsEnable() const { return isEnable; }
  void SetIsEnable(bool enable) { isEnable = enable; }  // not saved
  void SaveEnable(bool enable);

  void PlayVibrationOnce();
  void PlayVibrationOnceStrong();
  void PlayVibrationOnceWeak();
  void PlayVibrationDoubleStrong();
  void PlayVibrationDoubleWeak();
  void PlayVibrationTriple();
  void PlayVibration(VibrationType vibrationType);

  template <class F>
  static void Fields(F& f) {
    f.Method("SaveEnable", &VibrationManager::SaveEnable);
    f.Method("PlayVibrationOnce", &VibrationManager::PlayVibrationOnce);
  }

 private:
  bool isEnable = true;
};
