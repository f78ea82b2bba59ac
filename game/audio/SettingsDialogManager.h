#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/shell/DialogManagerParent.h"

// The sound and vibration settings dialog: switches for music, effects,
// voice and vibration, and music and effect volumes. Each change takes
// effect at once and is saved through the managers. It opens through the
// dialog queue as an additive scene over Main and closes by the back key or
// its OK button, both through the back stack.
class SettingsDialogManager : public DialogManagerParent {
 public:
  Ref<Toggle> bgmToggle, seToggle, voiceToggle, vibrationToggle;
  Ref<Slider> bgmSlider, seSlider;

  // Queues the opening (the dialog's scene loads additively over Main).
  static void ShowDialog();

  void Hide() override;
  // For the OK button: pops and runs the top back action (this dialog's Hide).
  void OnHide();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  template <class F>
  static void Fields(F& f) {
    DialogManagerParent::Fields(f);
    f.Add("bgmToggle", &SettingsDialogManager::bgmToggle);
    f.Add("seToggle", &SettingsDialogManager::seToggle);
    f.Add("voiceToggle", &SettingsDialogManager::voiceToggle);
    f.Add("vibrationToggle", &SettingsDialogManager::vibrationToggle);
    f.Add("bgmSlider", &SettingsDialogManager::bgmSlider);
    f.Add("seSlider", &SettingsDialogManager::seSlider);
    f.Method("OnHide", &SettingsDialogManager::OnHide);
  }

 private:
  void Refresh();  // the controls show the managers' current settings
  void OnHided();
  void SavePendingVolumes(bool evenWhileHeld = false);

  std::optional<float> pendingBGM_, pendingSE_;  // volumes changed, not yet stored
};
