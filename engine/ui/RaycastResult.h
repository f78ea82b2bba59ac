#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

class GameObject;
class Graphic;
class Canvas;

// One UI element under a screen point.
struct RaycastResult {
  Ref<GameObject> gameObject;  // the graphic's object
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;          // the root canvas it draws with
  int sortingOrder = 0;        // of that canvas
  int depth = 0;               // drawing order within the canvas (higher is on top)
  Vector2 screenPosition;

  bool isValid() const { return static_cast<bool>(gameObject); }
  void Clear() { *this = RaycastResult{}; }
};
