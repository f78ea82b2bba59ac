#pragma once

class RectTransform;

// What the layout elements of an object ask for along an axis (0: width,
// 1: height), by the priority rule of ILayoutElement. The preferred size is
// never below the minimum.
namespace LayoutUtility {
float GetMinSize(const RectTransform* rect, int axis);
float GetPreferredSize(const RectTransform* rect, int axis);
float GetFlexibleSize(const RectTransform* rect, int axis);
inline float GetMinWidth(const RectTransform* r) { return GetMinSize(r, 0); }
inline float GetMinHeight(const RectTransform* r) { return GetMinSize(r, 1); }
inline float GetPreferredWidth(const RectTransform* r) { return GetPreferredSize(r, 0); }
inline float GetPreferredHeight(const RectTransform* r) { return GetPreferredSize(r, 1); }
inline float GetFlexibleWidth(const RectTransform* r) { return GetFlexibleSize(r, 0); }
inline float GetFlexibleHeight(const RectTransform* r) { return GetFlexibleSize(r, 1); }
// Whether a LayoutElement on the object takes it out of its parent's layout.
bool IgnoresLayout(const RectTransform* rect);
}  // namespace LayoutUtility
