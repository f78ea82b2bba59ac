#pragma once
#include "game/play/GimmickParent.h"

// The goal's trigger: a vehicle body entering it reports the goal.
class GimmickGoal : public GimmickParent {
 public:
  void TriggerEnter(Cat* cat, Collider2D* collider, PartType partType) override;
};
