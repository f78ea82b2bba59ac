#include "engine/ui/LayoutRebuilder.h"

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutElement.h"

namespace {
bool Listening(Component* c) {
  auto* b = dynamic_cast<Behaviour*>(c);
  return !c->IsDestroyed() && (!b || b->enabled());
}

// Objects of the active tree in depth-first order (parents first).
void Collect(GameObject* go, std::vector<GameObject*>& out) {
  if (!go->activeInHierarchy()) return;
  out.push_back(go);
  for (size_t i = 0; i < go->children().size(); ++i) Collect(go->children()[i].get(), out);
}

template <class T>
std::vector<T*> Of(GameObject* go) {
  std::vector<T*> out;
  for (const auto& c : go->components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && Listening(c.get())) out.push_back(t);
  return out;
}

void Controllers(const std::vector<GameObject*>& objects, bool horizontal) {
  for (GameObject* go : objects) {
    std::vector<ILayoutController*> all = Of<ILayoutController>(go);
    // Self-sizing first, so a group places its children inside its final size.
    for (ILayoutController* c : all)
      if (dynamic_cast<ILayoutSelfController*>(c)) horizontal ? c->SetLayoutHorizontal() : c->SetLayoutVertical();
    for (ILayoutController* c : all)
      if (!dynamic_cast<ILayoutSelfController*>(c)) horizontal ? c->SetLayoutHorizontal() : c->SetLayoutVertical();
  }
}

void Inputs(const std::vector<GameObject*>& objects, bool horizontal) {
  for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    for (ILayoutElement* e : Of<ILayoutElement>(*it))
      horizontal ? e->CalculateLayoutInputHorizontal() : e->CalculateLayoutInputVertical();
}
}  // namespace

namespace LayoutRebuilder {
void ForceRebuildLayoutImmediate(GameObject* root) {
  if (!root) return;
  std::vector<GameObject*> objects;
  Collect(root, objects);
  // A tree without layout components (most of them) costs one walk.
  bool any = false;
  for (GameObject* go : objects)
    if (!Of<ILayoutController>(go).empty()) {
      any = true;
      break;
    }
  if (!any) return;
  Inputs(objects, true);
  Controllers(objects, true);
  Inputs(objects, false);
  Controllers(objects, false);
}

void RebuildAllCanvases() {
  for (Canvas* c : Canvas::RootCanvases())
    if (c->isTopLevel()) ForceRebuildLayoutImmediate(c->gameObject());
}
}  // namespace LayoutRebuilder
