#pragma once
#include "engine/core/Component.h"

// Lets an animation set the object's place among its siblings (and so its
// drawing order): siblingOrder is rounded, halves to even, and the object
// moves there; siblingOrder then holds the place actually taken.
class AnimateHierarchyOrder : public Behaviour {
 public:
  float siblingOrder() const { return siblingOrder_; }
  void SetSiblingOrder(float order) { UpdateOrder(order); }

  void Awake() override;
  void UpdateOrder(float order);
  void UpdateOrder();

  template <class F>
  static void Fields(F& f) {
    f.Property("siblingOrder", &AnimateHierarchyOrder::siblingOrder, &AnimateHierarchyOrder::SetSiblingOrder);
    f.Method("UpdateOrder", static_cast<void (AnimateHierarchyOrder::*)(float)>(&AnimateHierarchyOrder::UpdateOrder));
  }

 private:
  float siblingOrder_ = 0.0f;
};
