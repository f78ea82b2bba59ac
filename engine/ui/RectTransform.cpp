/*
 * Turns the five stored layout values into a local position and keeps the two in step. Setters
 * store a value and call Apply, which finds the anchor point in the parent's rectangle, writes the
 * position and passes its own rectangle down to the children. A position written from elsewhere
 * arrives in OnLocalChanged, which works the other way and derives anchoredPosition from it.
 * applying_, applied_ and appliedParent_ tell the two directions apart.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"

namespace {
ObjectId ParentId(const Transform* t) {
  const Transform* p = t->parent();
  return p ? p->GetInstanceID() : ObjectId{};
}
bool SameXY(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y; }
}  // namespace

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  Apply();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  Apply();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  Apply();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  Apply();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  Apply();
}
void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  Apply();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const {
  return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}
void RectTransform::SetOffsetMin(Vector2 v) {
  // The pivot must move along with the size so that offsetMax stays put. With size 100, pivot 0.5
  // and anchored position 0, moving offsetMin from -50 to -30 gives d = 20, size 80 and position
  // 10, and offsetMax is still 10 + 40 = 50.
  const Vector2 d = v - offsetMin();
  sizeDelta_ -= d;
  anchoredPosition_ += Vector2::Scale(d, Vector2::one() - pivot_);
  Apply();
}
void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 d = v - offsetMax();
  sizeDelta_ += d;
  // Growing by d pushes the lower-left corner back by d * pivot; this shift cancels that, so
  // offsetMin is unchanged.
  anchoredPosition_ += Vector2::Scale(d, pivot_);
  Apply();
}

Rect RectTransform::ParentRect() const {
  auto* p = ComponentCast<RectTransform>(parent());
  return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const { return RectIn(ParentRect()); }

Rect RectTransform::RectIn(const Rect& pr) const {
  // A parent 800 wide with anchors 0 and 1 and a sizeDelta of -20 gives a width of 780. Nothing
  // stops the size from going negative.
  const Vector2 size{pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                     pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference(const Rect& pr) const {
  const Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                  anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  // With a parent from -400 to 400, anchors 0.25 and 0.75 and pivot 0, the fraction is 0.25 and
  // the point lies at -200.
  return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::GetLocalCorners(Vector3 (&out)[4]) const {
  const Rect r = rect();
  out[0] = {r.xMin(), r.yMin(), 0};
  out[1] = {r.xMin(), r.yMax(), 0};
  out[2] = {r.xMax(), r.yMax(), 0};
  out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 (&out)[4]) const {
  GetLocalCorners(out);
  const Matrix4x4 m = localToWorldMatrix();
  for (auto& c : out) c = m.MultiplyPoint3x4(c);
}

Rect RectTransform::worldRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::WorldToLocalPoint(Vector2 p) const {
  const Vector3 local = InverseTransformPoint(Vector3(p.x, p.y, position().z));
  return {local.x, local.y};
}

bool RectTransform::ContainsWorldPoint(Vector2 p) const {
  const Rect r = rect();
  // An empty or inverted rectangle contains nothing; otherwise points on the edges count as
  // inside.
  if (r.width <= 0.0f || r.height <= 0.0f) return false;
  const Vector2 l = WorldToLocalPoint(p);
  return l.x >= r.xMin() && l.x <= r.xMax() && l.y >= r.yMin() && l.y <= r.yMax();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const Rect pr = ParentRect();
  // Solves the size formula of RectIn for sizeDelta: 300 wide in a parent of 800 with anchors 0
  // and 1 needs -500.
  const float parentSize = i == 0 ? pr.width : pr.height;
  if (i == 0)
    sizeDelta_.x = size - parentSize * (anchorMax_.x - anchorMin_.x);
  else
    sizeDelta_.y = size - parentSize * (anchorMax_.y - anchorMin_.y);
  Apply();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
  const bool far = edge == Edge::Top || edge == Edge::Right;
  const float a = far ? 1.0f : 0.0f;
  float& amin = vertical ? anchorMin_.y : anchorMin_.x;
  float& amax = vertical ? anchorMax_.y : anchorMax_.x;
  float& sd = vertical ? sizeDelta_.y : sizeDelta_.x;
  float& ap = vertical ? anchoredPosition_.y : anchoredPosition_.x;
  const float pv = vertical ? pivot_.y : pivot_.x;
  // Both anchors sit on the edge, so their span is zero and sizeDelta is the whole size.
  amin = amax = a;
  sd = size;
  // For the right edge with inset 10, size 100 and pivot 0.5 this is -10 - 50 = -60, which puts
  // the right side 10 inside the parent.
  ap = far ? -inset - size * (1.0f - pv) : inset + size * pv;
  Apply();
}

void RectTransform::Refresh() { Apply(); }

void RectTransform::Apply() { ApplyIn(ParentRect()); }

void RectTransform::ApplyIn(const Rect& parentRect) {
  const Vector2 ref = AnchorReference(parentRect);
  const Vector3 lp = localPosition();
  const Vector3 want{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z};
  // Recorded before the write and even when no write is needed, so that OnLocalChanged can
  // recognise this position as its own.
  appliedParent_ = ParentId(this);
  applied_ = want;
  if (!SameXY(want, lp)) {
    // Keeps OnLocalChanged from deriving anchoredPosition back out of a value that was just
    // computed from it.
    applying_ = true;
    SetLocalPosition(want);
    applying_ = false;
  }
  // Children hang off this rectangle's size, which may just have changed.
  GameObject* go = gameObject();
  if (!go) return;
  const Rect mine = RectIn(parentRect);
  // A child with another kind of transform is passed over, together with everything below it.
  for (const auto& child : go->children())
    if (auto* rt = ComponentCast<RectTransform>(child->transform())) rt->ApplyIn(mine);
}

// The inverse of ApplyIn: the stored offset is whatever separates the current position from the
// anchor point.
void RectTransform::Derive() {
  const Vector3 lp = localPosition();
  const Vector2 ref = AnchorReference(ParentRect());
  anchoredPosition_ = {lp.x - ref.x, lp.y - ref.y};
  applied_ = lp;
  appliedParent_ = ParentId(this);
}

void RectTransform::OnLocalChanged() {
  if (applying_) return;
  // Rotation, scale and sibling moves leave the stored values as they are.
  if (SameXY(localPosition(), applied_) && appliedParent_ == ParentId(this)) return;
  // Someone set the local position itself: it moves the anchored position.
  Derive();
}

void RectTransform::OnParentChanged(bool worldPositionStays) {
  // Keeping the world pose moves the anchored position; otherwise the stored
  // values stay and the element takes its place in the new parent.
  if (worldPositionStays) {
    Derive();
    GameObject* go = gameObject();
    // With stretched anchors this rectangle's size follows the new parent, so the children need
    // placing again.
    for (const auto& child : go->children())
      if (auto* rt = ComponentCast<RectTransform>(child->transform())) rt->Apply();
  } else {
    Apply();
  }
}
