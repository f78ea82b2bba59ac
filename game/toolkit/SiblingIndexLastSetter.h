#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

// Moves its object to the last place among its siblings on its first frame,
// so it draws above them.
class SiblingIndexLastSetter : public Behaviour {
 public:
  void Start() override { transform()->SetAsLastSibling(); }
};
