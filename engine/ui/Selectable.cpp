/*
 * Tracks whether a control is hovered, pressed, selected or usable and shows it on the target
 * graphic as a tint or a sprite. The pointer and selection handlers set a flag and call
 * EvaluateAndTransition, which reduces the flags to one state and hands it to DoStateTransition
 * when it differs from the one shown or an instant update is wanted. Enabling adds the control to
 * a shared registry, which allSelectables reads, and disabling removes it and clears its flags.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIObjects.h"

namespace {
// Built on first use, so it exists whichever control is enabled first.
std::vector<Ref<Selectable>>& Registry() {
  static std::vector<Ref<Selectable>> list;
  return list;
}
}  // namespace

// Fills the caller's vector, whose storage can be reused between calls. Controls come in the order
// they were enabled.
void Selectable::allSelectables(std::vector<Selectable*>& out) {
  out.clear();
  auto& l = Registry();
  // Empty references are dropped on each query, so they do not pile up in the list.
  std::erase_if(l, [](const Ref<Selectable>& r) { return !r; });
  for (const auto& r : l)
    if (Selectable* s = r.Get(); s && s->isActiveAndEnabled()) out.push_back(s);
}

std::vector<Selectable*> Selectable::allSelectables() {
  std::vector<Selectable*> out;
  allSelectables(out);
  return out;
}

void Selectable::Awake() {
  EnsureRectTransform(gameObject());
  // A control made in code tints the graphic beside it unless told otherwise.
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  Registry().emplace_back(this);
  EventSystem* es = EventSystem::current();
  // OnDisable cleared this flag, so it is read back from the event system in case this object is
  // the selected one.
  hasSelection_ = es && es->currentSelectedGameObject() == gameObject();
  EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
  std::erase_if(Registry(), [this](const Ref<Selectable>& r) { return !r || r.Get() == this; });
  // Clears every input flag, so a control disabled while pressed does not come back pressed.
  isPointerInside_ = isPointerDown_ = hasSelection_ = false;
  // Forces the next evaluation through, even if it arrives at the same state as before.
  shown_ = false;
  // Back to the untinted look at once, as a control that is off shows nothing of its state.
  if (transition_ == Transition::ColorTint) {
    if (Graphic* g = targetGraphic()) g->SetTintColor(Color::white());
  } else if (transition_ == Transition::SpriteSwap) {
    if (Image* img = image()) img->SetOverrideSprite(nullptr);
  }
}

void Selectable::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  if (!on) {
    // interactable_ is already false at this point, so any evaluation this call sets off yields
    // Disabled.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
      es->SetSelectedGameObject(nullptr);
  }
  if (isActiveAndEnabled()) EvaluateAndTransition(false);
}

void Selectable::SetTransition(Transition t) {
  transition_ = t;
  // An instant update also gets past the same-state check, so the new transition shows although
  // the state is unchanged.
  if (isActiveAndEnabled()) EvaluateAndTransition(true);
}
void Selectable::SetColors(const ColorBlock& c) {
  colors_ = c;
  if (isActiveAndEnabled()) EvaluateAndTransition(false);
}
void Selectable::SetSpriteState(const SpriteState& s) {
  spriteState_ = s;
  if (isActiveAndEnabled()) EvaluateAndTransition(true);
}
void Selectable::SetTargetGraphic(Graphic* g) {
  targetGraphic_ = g;
  if (isActiveAndEnabled()) EvaluateAndTransition(true);
}

// Null when the target is another kind of graphic, in which case SpriteSwap has no effect.
Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic()); }

// Group state is not watched here: a change in it shows at the next evaluation, which RefreshState
// can request.
bool Selectable::IsInteractable() const { return interactable_ && GroupStateOf(gameObject()).interactable; }

SelectionState Selectable::currentSelectionState() const {
  // The order is the priority. A selected control under the pointer shows Selected, not
  // Highlighted, and a disabled one stays Disabled whatever its flags say.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (isPointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Select() {
  EventSystem* es = EventSystem::current();
  if (es && IsInteractable()) es->SetSelectedGameObject(gameObject());
}

void Selectable::RefreshState() {
  if (!isActiveAndEnabled()) return;
  EvaluateAndTransition(false);
}

void Selectable::EvaluateAndTransition(bool instant) {
  const SelectionState s = currentSelectionState();
  // Skipping a repeated state keeps a running fade from being restarted.
  if (shown_ && s == shownState_ && !instant) return;
  shown_ = true;
  shownState_ = s;
  DoStateTransition(s, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  switch (transition_) {
    case Transition::ColorTint: {
      Graphic* g = targetGraphic();
      if (!g) return;
      Color c = colors_.normalColor;
      switch (state) {
        case SelectionState::Highlighted: c = colors_.highlightedColor; break;
        case SelectionState::Pressed: c = colors_.pressedColor; break;
        case SelectionState::Selected: c = colors_.selectedColor; break;
        case SelectionState::Disabled: c = colors_.disabledColor; break;
        case SelectionState::Normal: break;
      }
      g->CrossFadeColor(c * colors_.colorMultiplier, instant ? 0.0f : colors_.fadeDuration, true, true);
      break;
    }
    case Transition::SpriteSwap: {
      Image* img = image();
      if (!img) return;
      // Stays null for Normal, and for a state without a sprite, which clears the override just as
      // OnDisable does.
      std::shared_ptr<Sprite> s;
      switch (state) {
        case SelectionState::Highlighted: s = spriteState_.highlightedSprite; break;
        case SelectionState::Pressed: s = spriteState_.pressedSprite; break;
        case SelectionState::Selected: s = spriteState_.selectedSprite; break;
        case SelectionState::Disabled: s = spriteState_.disabledSprite; break;
        case SelectionState::Normal: break;
      }
      img->SetOverrideSprite(std::move(s));
      break;
    }
    case Transition::None:
      break;
  }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  // With navigation set to None a press still shows as Pressed but does not take the selection.
  if (IsInteractable() && navigation_ != NavigationMode::None) {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject(), eventData);
  }
  // Set even when the control is not interactable; the Disabled state hides it until the control
  // becomes usable.
  isPointerDown_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
  isPointerDown_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  isPointerInside_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  // isPointerDown_ is left alone, so a control pressed and then left still shows Pressed until
  // OnPointerUp.
  isPointerInside_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnSelect(PointerEventData&) {
  hasSelection_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnDeselect(PointerEventData&) {
  hasSelection_ = false;
  EvaluateAndTransition(false);
}
