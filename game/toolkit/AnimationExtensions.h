#pragma once
#include "engine/anim/Animator.h"

class AnimationExtensions {
 public:
  // The first state behaviour of kind T the animator runs: func(it) and
  // true; false when it has none.
  template <class T, class F>
  static bool FindBehaviour(Animator& controller, F&& func) {
    T* b = controller.GetBehaviour<T>();
    if (!b) return false;
    func(b);
    return true;
  }
};
