#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

// Carries a colour-tint control's disabled tint onto every graphic below it
// (labels, icons), which the control itself does not tint. Inert for a
// control with another transition.
class SyncButtonColor : public Behaviour {
 public:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;

  void ChangeInteractable(bool interactable);
  // The colour a recorded graphic rests at with the control as it is now:
  // its recorded colour, times the disabled colour while the control cannot
  // be used. nullopt for a graphic this component does not carry.
  std::optional<Color> RestingColor(const Graphic* graphic) const;

  // The graphics below a control that its own tint misses: its descendants,
  // without the control's target graphic.
  static std::vector<Graphic*> SyncedGraphics(const Selectable& selectable);

 private:
  bool Active() const;
  void ShowDisabledAtOnce();
  void Sample();

  Ref<Selectable> selectable_;
  float fadeDuration_ = 0.1f;
  std::vector<std::pair<Ref<Graphic>, Color>> graphicDefaultColorMap_;
  std::vector<RoutineHandle> fades_;
  bool sampled_ = false;
  bool lastInteractable_ = true;
};
