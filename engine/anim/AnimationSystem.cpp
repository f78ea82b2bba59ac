#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

void AnimationSystem::Add(Animator* a) {
  for (const auto& r : animators_)
    if (r == a) return;
  animators_.emplace_back(a);
}

void AnimationSystem::Remove(Animator* a) {
  // Cleared in place: the pass may be walking the list.
  for (auto& r : animators_)
    if (r.id() == static_cast<Object*>(a)->GetInstanceID()) {
      r.Reset();
      dirty_ = true;
    }
}

size_t AnimationSystem::animatorCount() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& r) {
    return static_cast<bool>(r);
  }));
}

void AnimationSystem::AfterUpdate() {
  const size_t n = animators_.size();
  for (size_t i = 0; i < n; ++i) {
    Animator* a = animators_[i].Get();
    if (!a || !a->isActiveAndEnabled()) continue;
    a->Advance(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
  }
  if (dirty_) {
    dirty_ = false;
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& r) { return !r; }),
                     animators_.end());
  }
}
