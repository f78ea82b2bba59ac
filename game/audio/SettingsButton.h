#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/audio/SettingsDialogManager.h"

// The gear on the title screen that opens the settings dialog. The button is
// shown only while visibleWith is (the title prompt) and no dialog is up.
class SettingsButton : public Behaviour {
 public:
  Ref<GameObject> openButton;
  Ref<GameObject> visibleWith;

  void LateUpdate() override;
  void Open() { SettingsDialogManager::ShowDialog(); }

  template <class F>
  static void Fields(F& f) {
    f.Add("openButton", &SettingsButton::openButton);
    f.Add("visibleWith", &SettingsButton::visibleWith);
    f.Method("Open", &SettingsButton::Open);
  }
};
