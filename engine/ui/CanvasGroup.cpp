/*
 * Combines group settings from an object upwards, multiplying alpha and and-ing the flags.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

GroupState GroupStateOf(const GameObject* go) {
  GroupState s;
  for (const GameObject* g = go; g; g = g->parentObject()) {
    bool stop = false;
    g->ForEachComponent<CanvasGroup>([&](CanvasGroup* cg) {
      if (!cg->enabled()) return;
      s.alpha *= cg->alpha();
      s.interactable = s.interactable && cg->interactable();
      s.blocksRaycasts = s.blocksRaycasts && cg->blocksRaycasts();
      // Takes effect after this object's remaining groups have been counted.
      if (cg->ignoreParentGroups()) stop = true;
    });
    if (stop) break;
  }
  return s;
}
