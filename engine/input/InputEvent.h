#pragma once
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

// One raw input happening, as a source reports it. Positions are pixels of
// the render resolution, origin at the bottom left.
struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, TouchDown, TouchMove, TouchUp, Quit };
  Type type = Type::PointerMove;
  Vector2 position;
  int button = 0;  // mouse button for pointer events, finger id for touch events
  KeyCode key = KeyCode::None;
};
