#pragma once
#include <functional>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The developers' panel in Main: a list of "name: value" lines refreshed
// every frame while it is open, and its controls. Nothing a player sees.
class DebugOptionManager : public Behaviour {
 public:
  Ref<GameObject> stageInputField;
  Ref<Button> resetSkinButton;
  Ref<Button> releaseSkinButton;
  Ref<Button> backButton;  // closes the panel
  Ref<Button> resetButton;
  Ref<Text> infoText;  // receives the lines

  using LineSource = std::function<std::string()>;
  // Adds a line (or replaces the one with that name) for the rest of the
  // process; panels in later scenes show it too. A source runs only while a
  // panel is open and must not assume the object it reports on exists.
  static void AddLine(const std::string& name, LineSource source);
  static void RemoveLine(const std::string& name);
  // The lines as the panel shows them, one per line.
  static std::string LinesText();

  void Awake() override;
  void Update() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("stageInputField", &DebugOptionManager::stageInputField);
    f.Add("resetSkinButton", &DebugOptionManager::resetSkinButton);
    f.Add("releaseSkinButton", &DebugOptionManager::releaseSkinButton);
    f.Add("backButton", &DebugOptionManager::backButton);
    f.Add("resetButton", &DebugOptionManager::resetButton);
    f.Add("infoText", &DebugOptionManager::infoText);
  }
};

// The developer switch: the key toggles developer mode, which shows the
// button that opens the panel. Both start hidden, so a player never meets
// them unless the key is pressed.
class DebugOptionButton : public Behaviour {
 public:
  static constexpr KeyCode DeveloperKey = KeyCode::F3;

  Ref<Button> debugButton;
  Ref<DebugOptionManager> debugOptionManager;

  bool IsDeveloperMode() const { return developerMode_; }
  void SetDeveloperMode(bool on);

  void Awake() override;
  void Update() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("debugButton", &DebugOptionButton::debugButton);
    f.Add("debugOptionManager", &DebugOptionButton::debugOptionManager);
  }

 private:
  bool developerMode_ = false;
};
