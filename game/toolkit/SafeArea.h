#pragma once
#include "engine/core/Component.h"

// Fits its panel to the platform's safe area on its first frame: the panel's
// anchors become the safe rectangle as fractions of the screen.
class SafeArea : public Behaviour {
 public:
  void Start() override;
};
