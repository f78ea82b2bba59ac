/*
 * Runs the layout pass by flattening the active tree into one list, then walking it backwards to
 * total inputs and forwards to run controllers, first for width and then for height. The same list
 * serves all four walks, so an object activated by a controller midway is not picked up until the
 * next pass. Whether a component is enabled is checked again on each visit.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <functional>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scratch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutElement.h"

namespace {
bool Listening(Component* c) {
  // A component that is not a Behaviour has no enabled flag to consult, so only being destroyed
  // silences it.
  auto* b = ComponentCast<Behaviour>(c);
  return !c->IsDestroyed() && (!b || b->enabled());
}

// Objects of the active tree in depth-first order (parents first).
void Collect(GameObject* go, std::vector<GameObject*>& out) {
  if (!go->activeInHierarchy()) return;
  out.push_back(go);
  for (size_t i = 0; i < go->children().size(); ++i) Collect(go->children()[i].get(), out);
}

// The listening components of type T on go, into out (cleared first).
template <class T>
void Of(GameObject* go, std::vector<T*>& out) {
  out.clear();
  for (const auto& c : go->components())
    if (auto* t = ComponentCast<T>(c.get()); t && Listening(c.get())) out.push_back(t);
}

bool HasController(GameObject* go) {
  for (const auto& c : go->components())
    if (ComponentCast<ILayoutController>(c.get()) && Listening(c.get())) return true;
  return false;
}

void Controllers(const std::vector<GameObject*>& objects, bool horizontal) {
  Scratch<std::vector<ILayoutController*>> all;
  for (GameObject* go : objects) {
    Of(go, *all);
    // Self-sizing first, so a group places its children inside its final size.
    for (ILayoutController* c : *all)
      if (dynamic_cast<ILayoutSelfController*>(c)) horizontal ? c->SetLayoutHorizontal() : c->SetLayoutVertical();
    for (ILayoutController* c : *all)
      if (!dynamic_cast<ILayoutSelfController*>(c)) horizontal ? c->SetLayoutHorizontal() : c->SetLayoutVertical();
  }
}

void Inputs(const std::vector<GameObject*>& objects, bool horizontal) {
  Scratch<std::vector<ILayoutElement*>> elements;
  // Reversing the parents-first order puts each child before its parent: a root A with children B
  // and C is visited as C, B, A, so a group can total sizes its children have already worked out.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    Of(*it, *elements);
    for (ILayoutElement* e : *elements)
      horizontal ? e->CalculateLayoutInputHorizontal() : e->CalculateLayoutInputVertical();
  }
}
}  // namespace

namespace LayoutRebuilder {
void ForceRebuildLayoutImmediate(GameObject* root) {
  if (!root) return;
  Scratch<std::vector<GameObject*>> objects;
  Collect(root, *objects);
  // A tree without layout components (most of them) costs one walk.
  bool any = false;
  for (GameObject* go : *objects)
    if (HasController(go)) {
      any = true;
      break;
    }
  // Leaving here also skips the input walks, so in a tree without an active controller the
  // elements' totals are not refreshed.
  if (!any) return;
  Inputs(*objects, true);
  Controllers(*objects, true);
  Inputs(*objects, false);
  Controllers(*objects, false);
}

void RebuildAllCanvases() {
  Scratch<std::vector<Canvas*>> roots;
  Canvas::RootCanvases(*roots);
  for (Canvas* c : *roots)
    if (c->isTopLevel()) ForceRebuildLayoutImmediate(c->gameObject());
}
}  // namespace LayoutRebuilder
