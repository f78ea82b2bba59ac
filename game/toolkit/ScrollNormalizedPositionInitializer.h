#pragma once
#include "engine/core/Component.h"

// Starts the scroll view on its object at the item firstIndex names.
class ScrollNormalizedPositionInitializer : public Behaviour {
 public:
  bool initializeHorizontal = false;
  bool initializeVertical = false;
  int firstIndex = 1;

  void Start() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("initializeHorizontal", &ScrollNormalizedPositionInitializer::initializeHorizontal);
    f.Add("initializeVertical", &ScrollNormalizedPositionInitializer::initializeVertical);
    f.Add("firstIndex", &ScrollNormalizedPositionInitializer::firstIndex);
  }
};
