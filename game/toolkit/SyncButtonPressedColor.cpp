/*
 * Tints the graphics below a button while it is pressed and fades them back on release or when the
 * pointer leaves. Awake records each graphic's colour, and the pointer handlers then choose
 * between ChangeColor and ToDefaultColor. Both stop the running fades before starting their own,
 * so two fades do not write one graphic at once.
 */
#include "game/toolkit/SyncButtonPressedColor.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "game/toolkit/SyncButtonColor.h"
#include "game/toolkit/TimedCallExtensions.h"

void SyncButtonPressedColor::Awake() {
  button_ = GetComponent<Button>();
  if (Button* b = button_.Get())
    for (Graphic* g : SyncButtonColor::SyncedGraphics(*b)) syncGraphics.emplace_back(g);
  for (const auto& ref : syncGraphics)
    if (Graphic* g = ref.Get()) graphic2DefaultColorMap_.emplace_back(g, g->color());
}

void SyncButtonPressedColor::StopFades() {
  for (RoutineHandle h : fades_) TimedCallExtensions::SafeStopRoutine(this, h);
  fades_.clear();
  // An older wait would clear the list of the fades started after it.
  TimedCallExtensions::SafeStopRoutine(this, clearWait_);
}

void SyncButtonPressedColor::ChangeColor(Color c) {
  StopFades();
  for (auto& [ref, recorded] : graphic2DefaultColorMap_) {
    Graphic* g = ref.Get();
    if (!g) continue;
    const Color from = g->color(), to = from * c;
    // The fade keeps its own Ref and resolves it at each step, so a graphic gone midway is
    // skipped.
    fades_.push_back(TimedCallExtensions::CallLerpSmooth(this, fadeDuration, [ref = ref, from, to](float t) {
      if (Graphic* graphic = ref.Get()) graphic->SetColor(from + (to - from) * Mathf::Clamp01(t));
    }));
  }
  // Drops the handles once the fades have had their time; StopFades cancels this wait along with
  // them.
  clearWait_ = TimedCallExtensions::CallWaitForSeconds(this, fadeDuration, [this] { fades_.clear(); });
}

void SyncButtonPressedColor::ToDefaultColor() {
  StopFades();
  // A colour sync on the button owns the disabled look: its graphics go back
  // to where it rests them, so a disabled button's label stays disabled.
  const SyncButtonColor* sync = GetComponent<SyncButtonColor>();
  for (auto& [ref, recorded] : graphic2DefaultColorMap_) {
    Graphic* g = ref.Get();
    if (!g) continue;
    // Empty when the sync does not carry this graphic or its control has no colour tint; the
    // colour recorded in Awake is then the goal.
    const std::optional<Color> resting = sync ? sync->RestingColor(g) : std::nullopt;
    const Color from = g->color(), to = resting.value_or(recorded);
    fades_.push_back(TimedCallExtensions::CallLerpSmooth(this, fadeDuration, [ref = ref, from, to](float t) {
      if (Graphic* graphic = ref.Get()) graphic->SetColor(from + (to - from) * Mathf::Clamp01(t));
    }));
  }
  clearWait_ = TimedCallExtensions::CallWaitForSeconds(this, fadeDuration, [this] { fades_.clear(); });
}

void SyncButtonPressedColor::OnPointerDown(PointerEventData&) {
  isPressed_ = true;
  // A control that cannot be used shows no pressed tint.
  if (Button* b = button_.Get(); b && b->IsInteractable()) ChangeColor(b->colors().pressedColor);
}

void SyncButtonPressedColor::OnPointerUp(PointerEventData&) {
  isPressed_ = false;
  ToDefaultColor();
}

// Dragging back onto the button with the press still held tints it again.
void SyncButtonPressedColor::OnPointerEnter(PointerEventData&) {
  if (!isPressed_) return;
  if (Button* b = button_.Get(); b && b->IsInteractable()) ChangeColor(b->colors().pressedColor);
}

// isPressed_ stays set here, which is what lets a later re-entry restore the tint.
void SyncButtonPressedColor::OnPointerExit(PointerEventData&) {
  if (isPressed_) ToDefaultColor();
}
