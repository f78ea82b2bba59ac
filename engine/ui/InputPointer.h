#pragma once
#include "engine/ui/PointerInput.h"

// The primary pointer from the engine's Input facade: the first finger when
// a touch screen reports one, else the mouse (known once it has reported
// anything). Nothing is present without an input system.
class InputPointer : public PointerInput {
 public:
  PointerSample Sample() override;

 private:
  bool mouseSeen_ = false;
};
