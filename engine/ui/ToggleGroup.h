#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Toggle;

// Keeps at most one of its toggles on; with allowSwitchOff false, exactly
// one once any has been on (the first registered is turned on at Start if
// none is).
class ToggleGroup : public Behaviour {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }

  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  // Turns every other toggle off (with their events when notify).
  void NotifyToggleOn(Toggle* t, bool notify = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool notify = true);
  // With switching off forbidden: one toggle on when there are any.
  void EnsureValidState();

  void Start() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("allowSwitchOff", &ToggleGroup::allowSwitchOff_);
    f.Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOffNotify);
  }

 private:
  void SetAllTogglesOffNotify() { SetAllTogglesOff(true); }
  std::vector<Toggle*> Toggles() const;

  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
};
