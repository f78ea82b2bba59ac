/*
 * Builds one pointer sample per call from the current Input state, with touch 0 taking precedence
 * over mouse button 0.
 */
#include "engine/ui/InputPointer.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

PointerSample InputPointer::Sample() {
  PointerSample s;
  if (!InputSystem::Current()) return s;
  if (Input::touchCount() > 0) {
    const Touch t = Input::GetTouch(0);
    s.present = true;
    s.touch = true;
    s.position = t.position;
    s.pressed = t.phase == TouchPhase::Began;
    s.released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    // On the frame a touch ends or is cancelled, the sample is still present but no longer held,
    // so the release carries a position.
    s.held = !s.released;
    return s;
  }
  for (const InputEvent& e : Input::frameEvents())
    if (e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerMove ||
        e.type == InputEvent::Type::PointerUp)
      mouseSeen_ = true;
  s.present = mouseSeen_;
  s.position = Input::mousePosition();
  s.held = Input::GetMouseButton(0);
  s.pressed = Input::GetMouseButtonDown(0);
  s.released = Input::GetMouseButtonUp(0);
  return s;
}
