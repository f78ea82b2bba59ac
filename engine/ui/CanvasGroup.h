#pragma once
#include "engine/core/Component.h"

// Settings for a whole subtree: its alpha multiplies every graphic below;
// interactable false makes every control below non-interactable; and
// blocksRaycasts false lets raycasts pass through its graphics. Groups above
// count too, unless ignoreParentGroups.
class CanvasGroup : public Behaviour {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

  template <class F>
  static void Fields(F& f) {
    f.Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha);
    f.Property("interactable", &CanvasGroup::interactable, &CanvasGroup::SetInteractable);
    f.Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
    f.Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::SetIgnoreParentGroups);
  }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

class GameObject;
// What the groups on go and above it allow.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject* go);
