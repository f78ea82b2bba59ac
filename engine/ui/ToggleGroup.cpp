/*
 * Holds the group's toggles as Refs and switches the others off when one goes on. Loops that raise
 * events run over Toggles(), a fresh list of the live entries, so a listener that registers or
 * unregisters toggles does not invalidate them.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (const auto& r : toggles_)
    if (Toggle* t = r.Get()) out.push_back(t);
  return out;
}

void ToggleGroup::RegisterToggle(Toggle* t) {
  for (const auto& r : toggles_)
    if (r.Get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  for (Toggle* t : Toggles())
    if (t != on && t->isOn()) {
      // Off directly: the group rule must not keep the others on.
      t->isOn_ = false;
      t->PlayEffect(t->toggleTransition() == ToggleTransition::None);
      if (notify) t->onValueChanged().Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (Toggle* t : Toggles())
    if (t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool old = allowSwitchOff_;
  // Toggle::Set refuses to turn off the last toggle on while switching off is forbidden, so the
  // rule is lifted for the loop.
  allowSwitchOff_ = true;
  for (Toggle* t : Toggles()) t->Set(false, notify);
  allowSwitchOff_ = old;
}

void ToggleGroup::EnsureValidState() {
  std::vector<Toggle*> ts = Toggles();
  if (!allowSwitchOff_ && !AnyTogglesOn() && !ts.empty()) ts.front()->SetIsOn(true);
  std::vector<Toggle*> on = ActiveToggles();
  // Registration order decides who stays: with A off and B and C on, B stays on and C goes off
  // with its event.
  if (on.size() > 1) NotifyToggleOn(on.front(), true);
}

void ToggleGroup::Start() { EnsureValidState(); }
