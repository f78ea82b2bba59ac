#pragma once
#include "engine/core/Component.h"

// Sets the drawing order of the particle system on its object at creation.
class ParticleSortingOrder : public Behaviour {
 public:
  int sortingOrder = 0;

  void Awake() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("sortingOrder", &ParticleSortingOrder::sortingOrder);
  }
};
