#include "game/toolkit/AnimateHierarchyOrder.h"

#include <cmath>
#include <limits>

#include "engine/core/Transform.h"

void AnimateHierarchyOrder::Awake() { siblingOrder_ = static_cast<float>(transform()->GetSiblingIndex()); }

void AnimateHierarchyOrder::UpdateOrder(float order) {
  siblingOrder_ = order;
  UpdateOrder();
}

void AnimateHierarchyOrder::UpdateOrder() {
  // A document is read before the object is in place: nothing to move yet.
  if (!gameObject()) return;
  const double r = std::nearbyint(static_cast<double>(siblingOrder_));  // ties to even
  Transform* t = transform();
  // Out-of-range or NaN orders clamp before the cast, which would be undefined.
  const int place = std::isnan(r) ? t->GetSiblingIndex()
                                  : static_cast<int>(std::clamp(r, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
  if (place != t->GetSiblingIndex()) t->SetSiblingIndex(place);
  siblingOrder_ = static_cast<float>(t->GetSiblingIndex());
}
