/*
 * Forwards pointer clicks to Press, which raises onClick if allowed.
 */
#include "engine/ui/Button.h"

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }
