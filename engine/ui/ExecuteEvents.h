#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Delivery of UI events to the components that implement a handler.
namespace ExecuteEvents {

// Whether the component takes events now: enabled behaviours on active objects.
inline bool IsListening(const Component* c) {
  if (!c || c->IsDestroyed() || !c->gameObject()->activeInHierarchy()) return false;
  if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->enabled();
  return true;
}

template <class H>
bool HasHandler(const GameObject* go) {
  if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return false;
  for (const auto& c : go->components())
    if (dynamic_cast<H*>(c.get()) && IsListening(c.get())) return true;
  return false;
}

// Sends the event to every listening component of go that implements H.
// Components removed or disabled by an earlier handler are skipped.
template <class H, class D>
bool Execute(GameObject* go, D& data, void (H::*fn)(D&)) {
  if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return false;
  std::vector<Ref<Component>> targets;
  for (const auto& c : go->components())
    if (dynamic_cast<H*>(c.get()) && IsListening(c.get())) targets.emplace_back(c.get());
  for (const auto& r : targets) {
    Component* c = r.Get();
    if (!IsListening(c)) continue;
    (dynamic_cast<H*>(c)->*fn)(data);
  }
  return !targets.empty();
}

// The first object from go up through its parents that handles H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
  for (GameObject* g = go; g; g = g->parentObject())
    if (HasHandler<H>(g)) return g;
  return nullptr;
}

// Sends to the first handler from go upwards; returns the object that took
// it (empty if none, or if a handler destroyed it).
template <class H, class D>
Ref<GameObject> ExecuteHierarchy(GameObject* go, D& data, void (H::*fn)(D&)) {
  Ref<GameObject> target = GetEventHandler<H>(go);
  if (target) Execute(target.Get(), data, fn);
  return target;
}

}  // namespace ExecuteEvents
