#pragma once
#include "engine/core/SceneEvent.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

enum class ToggleTransition { None = 0, Fade = 1 };
ENUM_NAMES(ToggleTransition, {ToggleTransition::None, "None"}, {ToggleTransition::Fade, "Fade"});

// An on/off control: a click flips isOn and raises onValueChanged; the
// graphic (a check mark) is shown only while on. In a group, turning one on
// turns the others off, and unless the group allows it the last one on
// cannot be turned off.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* g);
  Graphic* graphic() const { return graphic_.Get(); }
  void SetGraphic(Graphic* g) { graphic_ = g; }
  ToggleTransition toggleTransition() const { return toggleTransition_; }
  void SetToggleTransition(ToggleTransition t) { toggleTransition_ = t; }
  SceneEvent<bool>& onValueChanged() { return onValueChanged_; }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;

  template <class F>
  static void Fields(F& f) {
    Selectable::Fields(f);
    f.Add("isOn", &Toggle::isOn_);
    f.Add("group", &Toggle::group_);
    f.Add("graphic", &Toggle::graphic_);
    f.Add("toggleTransition", &Toggle::toggleTransition_);
    f.Add("onValueChanged", &Toggle::onValueChanged_);
    f.Method("SetIsOn", &Toggle::SetIsOn);
  }

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void PlayEffect(bool instant);

  bool isOn_ = true;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
  ToggleTransition toggleTransition_ = ToggleTransition::Fade;
  SceneEvent<bool> onValueChanged_;
};
