#pragma once
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

class Animator;

// Advances every running animator once a frame, after Update and the
// frame's routines, in the order they were enabled, so a run under the
// manual clock repeats exactly. Animators enabled during the pass start
// with the next frame.
class AnimationSystem : public EngineSystem {
 public:
  void AfterUpdate() override;
  void Add(Animator* a);
  void Remove(Animator* a);
  size_t animatorCount() const;

 private:
  std::vector<Ref<Animator>> animators_;
  bool dirty_ = false;
};
