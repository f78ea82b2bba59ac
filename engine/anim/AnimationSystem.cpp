/*
 * Keeps the enabled animators and sequence players in two lists and advances them once per
 * AfterUpdate, animators first. Removal during the pass empties an entry in place and sets dirty_;
 * the lists are compacted after both loops, so indexes stay valid while callbacks add or remove
 * entries.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/SequencePlayer.h"
#include "engine/core/Time.h"

namespace {
// A second Add of a listed item does nothing. A removed item has lost its entry, so adding it
// again puts it at the end of the order.
template <class T>
void AddTo(std::vector<Ref<T>>& list, T* item) {
  for (const auto& r : list)
    if (r.id() == static_cast<Object*>(item)->GetInstanceID()) return;
  list.emplace_back(item);
}

// Cleared in place: the pass may be walking the list.
template <class T>
bool RemoveFrom(std::vector<Ref<T>>& list, T* item) {
  bool found = false;
  for (auto& r : list)
    if (r.id() == static_cast<Object*>(item)->GetInstanceID()) {
      r.Reset();
      found = true;
    }
  return found;
}

// Counts past emptied entries that have not been compacted yet.
template <class T>
size_t Live(const std::vector<Ref<T>>& list) {
  return static_cast<size_t>(std::count_if(list.begin(), list.end(), [](const Ref<T>& r) { return bool(r); }));
}

template <class T>
void Compact(std::vector<Ref<T>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}
}  // namespace

void AnimationSystem::Add(Animator* a) { AddTo(animators_, a); }
void AnimationSystem::Remove(Animator* a) { dirty_ |= RemoveFrom(animators_, a); }
void AnimationSystem::Add(SequencePlayer* p) { AddTo(players_, p); }
void AnimationSystem::Remove(SequencePlayer* p) { dirty_ |= RemoveFrom(players_, p); }
size_t AnimationSystem::animatorCount() const { return Live(animators_); }
size_t AnimationSystem::playerCount() const { return Live(players_); }

void AnimationSystem::AfterUpdate() {
  // The size is fixed before the loop, so additions wait for the next frame. Access is by index
  // because an addition may reallocate the vector.
  const size_t animators = animators_.size();
  for (size_t i = 0; i < animators; ++i) {
    Animator* a = animators_[i].Get();
    if (!a || !a->isActiveAndEnabled()) continue;
    a->Advance(a->updateMode() == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
  }
  const size_t players = players_.size();
  for (size_t i = 0; i < players; ++i) {
    SequencePlayer* p = players_[i].Get();
    if (!p || !p->isActiveAndEnabled() || p->timeUpdateMode == SequenceUpdateMode::Manual) continue;
    p->Advance(p->timeUpdateMode == SequenceUpdateMode::UnscaledGameTime ? Time::unscaledDeltaTime()
                                                                          : Time::deltaTime());
  }
  if (dirty_) {
    dirty_ = false;
    Compact(animators_);
    Compact(players_);
  }
}
