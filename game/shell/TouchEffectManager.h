#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/RaycastResult.h"
#include "game/shell/SingletonBehaviour.h"

class Camera;

// Spawns a copy of the effect template, as its own child, wherever the
// pointer goes down, except on a UI element whose name contains
// "shareButton" in any case ("ShareButton" too): a ripple there would be in
// the shared picture. Spawned effects remove themselves (a ParticleDestroyer
// on the template) or go together through AllDestroyEffects().
class TouchEffectManager : public SingletonBehaviour<TouchEffectManager> {
 public:
  Ref<GameObject> effect;

  void Awake() override;
  void Update() override;
  void AllDestroyEffects();
  // The main camera, or of several the first of greatest depth above -10.
  static Camera* ChooseCamera();
  // Whether a tap on an object of this name spawns nothing.
  static bool IsShareButtonName(const std::string& name);

  template <class F>
  static void Fields(F& f) {
    f.Add("effect", &TouchEffectManager::effect);
  }

 private:
  std::vector<RaycastResult> hits_;
};
