#pragma once
#include "engine/ui/Button.h"

// The debug panel's controls. Nothing is bound to them; the panel is never
// reachable in a release of the game.
class DebugOptionManager : public Behaviour {
 public:
  Ref<GameObject> stageInputField;
  Ref<Button> resetSkinButton;
  Ref<Button> releaseSkinButton;
  Ref<Button> backButton;
  Ref<Button> resetButton;

  template <class F>
  static void Fields(F& f) {
    f.Add("stageInputField", &DebugOptionManager::stageInputField);
    f.Add("resetSkinButton", &DebugOptionManager::resetSkinButton);
    f.Add("releaseSkinButton", &DebugOptionManager::releaseSkinButton);
    f.Add("backButton", &DebugOptionManager::backButton);
    f.Add("resetButton", &DebugOptionManager::resetButton);
  }
};

// Hides the button that would open the debug panel, and itself, at creation.
class DebugOptionButton : public Behaviour {
 public:
  Ref<Button> debugButton;
  void Awake() override {
    gameObject()->SetActive(false);
    if (Button* b = debugButton.Get()) b->gameObject()->SetActive(false);
  }
  template <class F>
  static void Fields(F& f) {
    f.Add("debugButton", &DebugOptionButton::debugButton);
  }
};
