#include "engine/ui/CanvasWalker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace {
struct WalkState {
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  std::optional<Rect> clip;
};

void ApplyObject(const GameObject* go, WalkState& s) {
  for (CanvasGroup* cg : go->GetComponents<CanvasGroup>()) {
    if (!cg->enabled()) continue;
    if (cg->ignoreParentGroups()) {
      s.alpha = 1.0f;
      s.blocksRaycasts = true;
    }
    s.alpha *= cg->alpha();
    s.blocksRaycasts = s.blocksRaycasts && cg->blocksRaycasts();
  }
  for (RectMask2D* m : go->GetComponents<RectMask2D>()) {
    if (!m->enabled() || !m->rectTransform()) continue;
    const Rect r = m->rectTransform()->worldRect();
    s.clip = s.clip ? IntersectRects(*s.clip, r) : r;
  }
}

// What the groups and masks above a nested root give it.
WalkState StateAbove(const GameObject* go) {
  std::vector<const GameObject*> chain;
  for (const GameObject* g = go->parentObject(); g; g = g->parentObject()) chain.push_back(g);
  WalkState s;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) ApplyObject(*it, s);
  return s;
}

void Walk(GameObject* go, Canvas* root, WalkState s, bool isRoot, int& depth, std::vector<CanvasItem>& out) {
  if (!go->activeInHierarchy()) return;
  if (!isRoot) {
    if (auto* c = go->GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->overrideSorting()) return;
  }
  ApplyObject(go, s);
  for (Graphic* g : go->GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    out.push_back({g, root, depth++, s.alpha, s.blocksRaycasts, s.clip});
  }
  // Index loop: the list is not changed while walking, but stays valid if it were.
  for (size_t i = 0; i < go->children().size(); ++i) Walk(go->children()[i].get(), root, s, false, depth, out);
}
}  // namespace

Rect IntersectRects(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin());
  const float y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax());
  const float y1 = std::min(a.yMax(), b.yMax());
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<CanvasItem> CollectCanvasItems() {
  std::vector<CanvasItem> out;
  int depth = 0;
  for (Canvas* c : Canvas::RootCanvases()) {
    GameObject* go = c->gameObject();
    Walk(go, c, StateAbove(go), true, depth, out);
  }
  return out;
}
