/*
 * Each LateUpdate() matches the button's own active flag to visibleWith and the dialog state,
 * calling SetActive() only on a change.
 */
#include "game/audio/SettingsButton.h"

#include "engine/core/GameObject.h"
#include "game/shell/DialogManager.h"

void SettingsButton::LateUpdate() {
  GameObject* button = openButton.Get();
  GameObject* with = visibleWith.Get();
  if (!button || !with) return;
  const bool show = with->activeInHierarchy() && !DialogManager::IsShowing();
  if (button->activeSelf() != show) button->SetActive(show);
}
