/*
 * Passes the trigger on to the vehicle, ignoring a null one.
 */
#include "game/play/GimmickGoal.h"

#include "game/play/Cat.h"

void GimmickGoal::TriggerEnter(Cat* cat, Collider2D*, PartType) {
  if (cat) cat->TriggerGoal();
}
