#pragma once
#include "engine/core/Component.h"

class RectTransform;

// Clips everything below it (and its own graphic) to its rectangle, both
// when drawing and for raycasts. Masks nest: the visible part is the
// intersection. Clipping is by the rectangle's screen bounds, so a rotated
// mask clips to its axis-aligned bounds.
class RectMask2D : public Behaviour {
 public:
  RectTransform* rectTransform() const;
  void Awake() override;
};
