#pragma once
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

// The transform of a UI element: a rectangle placed relative to its parent's
// rectangle. The anchors are fractions of the parent rectangle (min and max
// corner); anchoredPosition is the pivot's offset from the anchor point (the
// anchors' rectangle, lerped by the pivot); sizeDelta is the size beyond the
// anchors' span. These five values are what documents store; the local
// position follows from them and from the parent's rectangle, and is kept in
// step whenever any of them, or a parent's rectangle, changes.
//
// Under an overlay canvas world units are screen pixels, origin bottom left.
class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 pivot() const { return pivot_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetPivot(Vector2 v);
  // Offsets of the lower-left / upper-right corner from their anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // The rectangle in local space (origin at the pivot).
  Rect rect() const;
  // World corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 (&out)[4]) const;
  void GetLocalCorners(Vector3 (&out)[4]) const;
  // Axis-aligned bounds of the world corners (screen pixels under an overlay canvas).
  Rect worldRect() const;
  // Whether a world point (a screen point under an overlay canvas) falls inside the rectangle.
  bool ContainsWorldPoint(Vector2 p) const;
  // The world point in this rectangle's local space (pivot origin).
  Vector2 WorldToLocalPoint(Vector2 p) const;

  // Size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one edge of the parent, inset from it, with a size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Recomputes the local positions of this subtree from the stored values.
  void Refresh();

  template <class F>
  static void Fields(F& f) {
    Transform::Fields(f);
    f.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
    f.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
    f.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
    f.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
    f.Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
  }

 protected:
  void OnLocalChanged() override;
  void OnParentChanged(bool worldPositionStays) override;

 private:
  // Parent rectangle in the parent's local space (empty at a root or under a
  // plain transform).
  Rect ParentRect() const;
  Vector2 AnchorReference(const Rect& parentRect) const;
  // Local position from the stored values, then the children.
  void Apply();
  // The same given the parent's rectangle, which a refresh of a tree hands
  // down instead of climbing to the root again for every element.
  void ApplyIn(const Rect& parentRect);
  Rect RectIn(const Rect& parentRect) const;
  // Stored anchoredPosition from the current local position.
  void Derive();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 pivot_{0.5f, 0.5f};
  // The local position this transform last wrote, and the parent it was
  // computed against: a different value means someone else wrote it.
  Vector3 applied_{};
  ObjectId appliedParent_{};
  bool applying_ = false;
};
