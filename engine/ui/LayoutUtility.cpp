/*
 * Reduces the answers of an object's layout elements to one size per axis. The three size queries
 * share Pick and differ only in the getter they pass; disabled behaviours take no part.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace LayoutUtility {
namespace {
template <class Get>
float Pick(const RectTransform* rect, float fallback, Get get) {
  if (!rect) return fallback;
  float value = fallback;
  int priority = -2147483647;
  for (const auto& c : rect->gameObject()->components()) {
    auto* e = dynamic_cast<ILayoutElement*>(c.get());
    if (!e) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
    const float v = get(e);
    // Unset values drop out before priorities are compared, so they cannot hide a lower priority:
    // -1 at priority 1 and 30 at priority 0 give 30.
    if (v < 0.0f) continue;
    const int p = e->layoutPriority();
    if (p > priority) {
      priority = p;
      value = v;
    } else if (p == priority) {
      value = std::max(value, v);
    }
  }
  return value;
}
}  // namespace

float GetMinSize(const RectTransform* r, int axis) {
  return Pick(r, 0.0f, [axis](ILayoutElement* e) { return axis == 0 ? e->minWidth() : e->minHeight(); });
}

float GetPreferredSize(const RectTransform* r, int axis) {
  const float pref =
      Pick(r, 0.0f, [axis](ILayoutElement* e) { return axis == 0 ? e->preferredWidth() : e->preferredHeight(); });
  // The two sizes are picked separately and may come from different components: a minimum of 80
  // lifts a preferred 50 to 80.
  return std::max(GetMinSize(r, axis), pref);
}

float GetFlexibleSize(const RectTransform* r, int axis) {
  return Pick(r, 0.0f, [axis](ILayoutElement* e) { return axis == 0 ? e->flexibleWidth() : e->flexibleHeight(); });
}

bool IgnoresLayout(const RectTransform* r) {
  if (!r) return true;
  for (LayoutElement* e : r->gameObject()->GetComponents<LayoutElement>())
    if (e->enabled() && e->ignoreLayout()) return true;
  return false;
}
}  // namespace LayoutUtility
