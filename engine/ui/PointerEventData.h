#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RaycastResult.h"

class GameObject;

// What the event system knows about the pointer, handed to every handler.
// Positions are screen pixels, origin bottom left.
class PointerEventData {
 public:
  Vector2 position;
  // Movement since the previous frame's position, in pixels (zero on the
  // frame of the press).
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;     // the element the pointer is over
  Ref<GameObject> pointerPress;     // the element that took the press
  Ref<GameObject> rawPointerPress;  // the element under the press, handler or not
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerDrag;      // the element that drags
  std::vector<Ref<GameObject>> hovered;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0.0f;
  bool used = false;

  void Use() { used = true; }
  GameObject* pointerCurrentGameObject() const { return pointerCurrentRaycast.gameObject.Get(); }
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};
