/*
 * Keeps a process-wide list of enabled canvases and works out which of them sort on their own and
 * how they cover the screen. OnEnable and OnDisable maintain the list; All filters it to live,
 * active canvases, and RootCanvases narrows and sorts that result for drawing. Canvas nesting is
 * not stored: it is found by walking up the parents on each query, so reparenting needs no
 * bookkeeping here.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"

namespace {
// A function-local static is built on first use, so it does not depend on initialisation order
// between source files.
std::vector<Ref<Canvas>>& Enabled() {
  static std::vector<Ref<Canvas>> list;
  return list;
}
}  // namespace

void Canvas::Awake() { EnsureRectTransform(gameObject()); }

void Canvas::OnEnable() { Enabled().emplace_back(this); }

void Canvas::OnDisable() {
  auto& l = Enabled();
  std::erase_if(l, [this](const Ref<Canvas>& r) { return r.Get() == this || !r; });
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Canvas::isRootCanvas() const {
  if (overrideSorting_) return true;
  // Disabled canvases above are ignored, so turning off a parent canvas makes this one a root.
  for (GameObject* g = gameObject()->parentObject(); g; g = g->parentObject())
    if (auto* c = g->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
  return true;
}

bool Canvas::isTopLevel() const {
  for (GameObject* g = gameObject()->parentObject(); g; g = g->parentObject())
    if (auto* c = g->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  // The walk does not stop at the first match; the last one found is the topmost.
  for (GameObject* g = gameObject()->parentObject(); g; g = g->parentObject())
    if (auto* c = g->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
  return const_cast<Canvas*>(root);
}

int Canvas::renderOrder() const { return isRootCanvas() ? sortingOrder_ : rootCanvas()->sortingOrder_; }

void Canvas::FitToScreen(Vector2 screen) {
  RectTransform* rt = rectTransform();
  if (!rt || renderMode_ == RenderMode::WorldSpace) return;
  // Never zero, because SetScaleFactor replaces values that are not positive with 1. A 1080 by
  // 1920 screen at factor 2 gives a size of 540 by 960, a scale of 2 and a centre at (540, 960).
  const float s = scaleFactor_;
  const Vector2 size{screen.x / s, screen.y / s};
  // Each property is written only when it differs, so a canvas that already fits is not changed.
  if (rt->anchorMin() != Vector2::zero() || rt->anchorMax() != Vector2::zero()) rt->SetAnchors({0, 0}, {0, 0});
  if (rt->pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
  if (rt->localScale().x != s || rt->localScale().y != s || rt->localScale().z != s) rt->SetLocalScale({s, s, s});
  if (rt->localRotation() != Quaternion::identity()) rt->SetLocalRotation(Quaternion::identity());
  // Exact comparisons: a stale size must never survive a resize.
  const Vector2 sd = rt->sizeDelta();
  if (sd.x != size.x || sd.y != size.y) rt->SetSizeDelta(size);
  const Vector2 ap = rt->anchoredPosition();
  if (ap.x != screen.x * 0.5f || ap.y != screen.y * 0.5f) rt->SetAnchoredPosition({screen.x * 0.5f, screen.y * 0.5f});
  rt->Refresh();
}

void Canvas::All(std::vector<Canvas*>& out) {
  out.clear();
  auto& l = Enabled();
  // Canvases of an engine that has gone leave empty references behind.
  std::erase_if(l, [](const Ref<Canvas>& r) { return !r; });
  for (const auto& r : l)
    if (Canvas* c = r.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
}

std::vector<Canvas*> Canvas::All() {
  std::vector<Canvas*> out;
  All(out);
  return out;
}

void Canvas::RootCanvases(std::vector<Canvas*>& out) {
  All(out);
  // Filtering keeps the enable order, which the stable sort below relies on for ties.
  std::erase_if(out, [](Canvas* c) { return !c->isRootCanvas(); });
  // Insertion sort: stable like std::stable_sort, without its buffer (there
  // are only a few canvases and this runs every frame).
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->sortingOrder() < out[j - 1]->sortingOrder(); --j) std::swap(out[j], out[j - 1]);
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  RootCanvases(out);
  return out;
}
