#pragma once
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

class Animator;
class SequencePlayer;

// Advances every running animator, then every running sequence player (so
// a sequence's animation tracks write over the animators' poses), once a
// frame after Update and the frame's routines, each in the order they were
// enabled, so a run under the manual clock repeats exactly. Those enabled
// during the pass start with the next frame.
class AnimationSystem : public EngineSystem {
 public:
  void AfterUpdate() override;
  void Add(Animator* a);
  void Remove(Animator* a);
  void Add(SequencePlayer* p);
  void Remove(SequencePlayer* p);
  size_t animatorCount() const;
  size_t playerCount() const;

 private:
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<SequencePlayer>> players_;
  bool dirty_ = false;
};
