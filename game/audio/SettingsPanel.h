#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

// The sound and vibration settings: switches for music, effects, voice and
// vibration, and music and effect volumes. Each change takes effect at once
// and is saved through the managers. The back key closes it (through the
// back-button stack).
class SettingsPanel : public Behaviour {
 public:
  Ref<GameObject> panel;
  Ref<Toggle> bgmToggle, seToggle, voiceToggle, vibrationToggle;
  Ref<Slider> bgmSlider, seSlider;
  // The button that opens the panel is shown only while this object is
  // active (the title prompt), so the panel opens from the title screen.
  Ref<GameObject> openButton;
  Ref<GameObject> visibleWith;

  void Start() override;
  void LateUpdate() override;
  void Open();
  void Close();
  bool isOpen() const;

  template <class F>
  static void Fields(F& f) {
    f.Add("panel", &SettingsPanel::panel);
    f.Add("bgmToggle", &SettingsPanel::bgmToggle);
    f.Add("seToggle", &SettingsPanel::seToggle);
    f.Add("voiceToggle", &SettingsPanel::voiceToggle);
    f.Add("vibrationToggle", &SettingsPanel::vibrationToggle);
    f.Add("bgmSlider", &SettingsPanel::bgmSlider);
    f.Add("seSlider", &SettingsPanel::seSlider);
    f.Add("openButton", &SettingsPanel::openButton);
    f.Add("visibleWith", &SettingsPanel::visibleWith);
    f.Method("Open", &SettingsPanel::Open);
    f.Method("Close", &SettingsPanel::Close);
  }

 private:
  void Hide();
  void Refresh();  // the controls show the managers' current settings
};
