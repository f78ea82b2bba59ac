/*
 * Flattens the canvas hierarchies into one list of graphics in drawing order. For each root
 * canvas, StateAbove gathers the alpha, raycast and clip state inherited from its ancestors, then
 * Walk goes down the tree, refining that state per object and emitting an item per enabled
 * graphic.
 */
#include "engine/ui/CanvasWalker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scratch.h"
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
  go->ForEachComponent<CanvasGroup>([&s](CanvasGroup* cg) {
    if (!cg->enabled()) return;
    // Drops the inherited alpha and raycast state but leaves the clip, so masks above still cut
    // this subtree.
    if (cg->ignoreParentGroups()) {
      s.alpha = 1.0f;
      s.blocksRaycasts = true;
    }
    s.alpha *= cg->alpha();
    s.blocksRaycasts = s.blocksRaycasts && cg->blocksRaycasts();
  });
  go->ForEachComponent<RectMask2D>([&s](RectMask2D* m) {
    if (!m->enabled() || !m->rectTransform()) return;
    const Rect r = m->rectTransform()->worldRect();
    // Nested masks can only shrink the clip.
    s.clip = s.clip ? IntersectRects(*s.clip, r) : r;
  });
}

// The groups and masks from the top of the hierarchy down to go.
void ApplyDownTo(const GameObject* go, WalkState& s) {
  if (!go) return;
  // Parents go first, so a group lower down can discard what came from above.
  ApplyDownTo(go->parentObject(), s);
  ApplyObject(go, s);
}

// What the groups and masks above a nested root give it.
WalkState StateAbove(const GameObject* go) {
  WalkState s;
  // Starts at the parent because Walk applies go itself; otherwise an alpha of 0.5 there would
  // count twice, as 0.25.
  ApplyDownTo(go->parentObject(), s);
  return s;
}

// The state is passed by value, so siblings do not affect each other, while depth is shared by
// reference.
void Walk(GameObject* go, Canvas* root, WalkState s, bool isRoot, int& depth, std::vector<CanvasItem>& out) {
  if (!go->activeInHierarchy()) return;
  if (!isRoot) {
    if (auto* c = go->GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->overrideSorting()) return;
  }
  ApplyObject(go, s);
  go->ForEachComponent<Graphic>([&](Graphic* g) {
    if (g->enabled()) out.push_back({g, root, depth++, s.alpha, s.blocksRaycasts, s.clip});
  });
  // Index loop: the list is not changed while walking, but stays valid if it were.
  for (size_t i = 0; i < go->children().size(); ++i) Walk(go->children()[i].get(), root, s, false, depth, out);
}
}  // namespace

Rect IntersectRects(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin());
  const float y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax());
  const float y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that merely touch count as empty, and sizes never go negative.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

void CollectCanvasItems(std::vector<CanvasItem>& out) {
  out.clear();
  Scratch<std::vector<Canvas*>> roots;
  Canvas::RootCanvases(*roots);
  // Runs on across canvases, so later canvases get higher depths.
  int depth = 0;
  for (Canvas* c : *roots) {
    GameObject* go = c->gameObject();
    Walk(go, c, StateAbove(go), true, depth, out);
  }
}

std::vector<CanvasItem> CollectCanvasItems() {
  std::vector<CanvasItem> out;
  CollectCanvasItems(out);
  return out;
}
