/*
 * Scrolls a content rectangle behind a view by writing its anchoredPosition. UpdateBounds caches
 * both rectangles in view space, and CalculateOffset measures from them how far the content has
 * strayed, so the bounds must be fresh before it is called. OnBeginDrag records the start that
 * OnDrag measures from, while OnScroll moves the content at once. LateUpdate springs back or
 * coasts when no drag is on, samples the velocity during one, and reports changes through
 * onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIObjects.h"

namespace {
float Get(Vector2 v, int a) { return a == 0 ? v.x : v.y; }
float& Axis(Vector2& v, int a) { return a == 0 ? v.x : v.y; }
float Min(const Rect& r, int a) { return a == 0 ? r.xMin() : r.yMin(); }
float Max(const Rect& r, int a) { return a == 0 ? r.xMax() : r.yMax(); }
float Size(const Rect& r, int a) { return a == 0 ? r.width : r.height; }

// Resistance of an elastic edge: the further past it, the less the content follows.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // The result keeps the sign of the overshoot and stays below viewSize however far the pull goes:
  // 400 past the edge of a 400 view gives about 142.
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring toward target reaching it in about smoothTime.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps the division below from blowing up when the time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x): at x = 1 it is 1 / 2.715, or about 0.368.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    // out already equals target here, so the spring comes to rest with zero velocity.
    velocity = dt > 0 ? (out - target) / dt : 0.0f;
  }
  return out;
}

bool Same(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

void ScrollRect::Awake() { EnsureRectTransform(gameObject()); }

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport_.Get()) return v;
  return dynamic_cast<RectTransform*>(transform());
}

// Makes the next LateUpdate record a baseline without firing onValueChanged.
void ScrollRect::OnEnable() { hasPrev_ = false; }

void ScrollRect::OnDisable() {
  // Later OnDrag calls are ignored until a new OnBeginDrag succeeds.
  dragging_ = false;
  scrolling_ = false;
  velocity_ = {};
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  RectTransform* c = content();
  viewBounds_ = view ? view->rect() : Rect{};
  if (!view || !c) {
    contentBounds_ = {};
    return;
  }
  Vector3 corners[4];
  // Going through world space lets the content be scaled, rotated or parented anywhere; the result
  // is its axis-aligned box in view space.
  c->GetWorldCorners(corners);
  const Matrix4x4 toView = view->worldToLocalMatrix();
  float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = -Mathf::Infinity, y1 = -Mathf::Infinity;
  for (const Vector3& w : corners) {
    const Vector3 p = toView.MultiplyPoint3x4(w);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  Rect b{x0, y0, x1 - x0, y1 - y0};
  // A content smaller than the view counts as view-sized, placed by its pivot,
  // so that it rests where its pivot says rather than wobbling inside.
  const Vector2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a) {
    const float excess = Size(viewBounds_, a) - Size(b, a);
    if (excess <= 0.0f) continue;
    // Spreads the excess around the content by its pivot. In a view from 0 to 400, content from
    // 300 to 400 with pivot 1 has excess 300 and centre 350 - 150 = 200, so the box becomes 0 to
    // 400 and the top edge stays.
    const float centre = (Min(b, a) + Max(b, a)) * 0.5f - excess * (Get(pivot, a) - 0.5f);
    const float size = Size(viewBounds_, a);
    if (a == 0) {
      b.x = centre - size * 0.5f;
      b.width = size;
    } else {
      b.y = centre - size * 0.5f;
      b.height = size;
    }
  }
  contentBounds_ = b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset{};
  if (movementType_ == MovementType::Unrestricted) return offset;
  for (int a = 0; a < 2; ++a) {
    if (a == 0 ? !horizontal_ : !vertical_) continue;
    // The bounds describe the content where it is now; delta shifts them to where it would be.
    const float lo = Min(contentBounds_, a) + Get(delta, a);
    const float hi = Max(contentBounds_, a) + Get(delta, a);
    // UpdateBounds made the content at least as large as the view, so only one side can show a
    // gap. If the view starts at 0 and the content would start at 30, the offset is -30. The small
    // tolerance keeps rounding noise from counting as a gap.
    if (lo > Min(viewBounds_, a) + 0.001f)
      Axis(offset, a) = Min(viewBounds_, a) - lo;
    else if (hi < Max(viewBounds_, a) - 0.001f)
      Axis(offset, a) = Max(viewBounds_, a) - hi;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = content();
  if (!c) return;
  const Vector2 cur = c->anchoredPosition();
  if (!horizontal_) p.x = cur.x;
  if (!vertical_) p.y = cur.y;
  // An unchanged position is not written; after a real move the cached bounds are refreshed, since
  // callers go on to use them.
  if (p.x != cur.x || p.y != cur.y) {
    c->SetAnchoredPosition(p);
    UpdateBounds();
  }
}

bool ScrollRect::LocalCursor(const PointerEventData& e, Vector2& out) const {
  RectTransform* view = viewRect();
  if (!view) return false;
  out = view->WorldToLocalPoint(e.position);
  // A degenerate view transform can yield infinities or NaN, which must not reach the content's
  // position. out may already be overwritten when this fails.
  return std::isfinite(out.x) && std::isfinite(out.y);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnPointerDown(PointerEventData&) {}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content()) return;
  UpdateBounds();
  // dragging_ is set only once both start values are known, so after a failure here OnDrag does
  // nothing.
  if (!LocalCursor(e, pointerStartLocalCursor_)) return;
  contentStartPosition_ = content()->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !isActiveAndEnabled() || !content()) return;
  Vector2 cursor;
  if (!LocalCursor(e, cursor)) return;
  UpdateBounds();
  // Measured from the start of the drag rather than from the last event, so dragging past an edge
  // and back returns the content to the same place.
  Vector2 position = contentStartPosition_ + (cursor - pointerStartLocalCursor_);
  const Vector2 offset = CalculateOffset(position - content()->anchoredPosition());
  // First puts the content back on the edge; the elastic case then gives part of the stretch back.
  // A pull 100 past the edge of a 400 view has offset -100 and RubberDelta about -48, so the
  // content ends about 48 past it.
  position += offset;
  if (movementType_ == MovementType::Elastic) {
    if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds_.width);
    if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds_.height);
  }
  SetContentAnchoredPosition(position);
}

// velocity_ is kept, so LateUpdate carries on from it.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content()) return;
  UpdateBounds();
  Vector2 delta = e.scrollDelta;
  // A wheel scrolls the one axis there is, whichever way it turns.
  if (vertical_ && !horizontal_) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal_ && !vertical_) {
    // Done before y is negated, so a vertical wheel redirected to x keeps its sign.
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  // Wheel up shows what is above: the content moves down.
  delta.y = -delta.y;
  Vector2 position = content()->anchoredPosition() + delta * scrollSensitivity_;
  // Only Clamped is held at the edge here; Elastic may overshoot and is pulled back in LateUpdate.
  if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - content()->anchoredPosition());
  SetContentAnchoredPosition(position);
  scrolling_ = true;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content();
  if (!c) return;
  UpdateBounds();
  const float dt = Time::unscaledDeltaTime();
  // With no further movement, this is how far the content is out of place right now.
  Vector2 offset = CalculateOffset({});
  if (!dragging_ && dt > 0.0f && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
    Vector2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      // Each axis chooses for itself: spring back if overstretched, else coast if inertia is on,
      // else stop.
      if (movementType_ == MovementType::Elastic && Axis(offset, a) != 0.0f) {
        float speed = Axis(velocity_, a);
        // Springing back after a wheel scroll is slower, so it reads as a bounce.
        const float smooth = scrolling_ ? elasticity_ * 3.0f : elasticity_;
        // The target is the current position plus the offset, which is the edge itself. Speeds
        // below one unit per second are then cut to zero so the motion ends.
        Axis(position, a) = SmoothDamp(Axis(position, a), Axis(position, a) + Axis(offset, a), speed, smooth, dt);
        if (std::fabs(speed) < 1.0f) speed = 0.0f;
        Axis(velocity_, a) = speed;
      } else if (inertia_) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, two
        // half-second steps of about 0.367 leave the same 0.135 as one full second.
        Axis(velocity_, a) *= std::pow(Mathf::Clamp01(decelerationRate_), dt);
        if (std::fabs(Axis(velocity_, a)) < 1.0f) Axis(velocity_, a) = 0.0f;
        Axis(position, a) += Axis(velocity_, a) * dt;
      } else {
        Axis(velocity_, a) = 0.0f;
      }
    }
    if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia_ && dt > 0.0f) {
    // Blends in the speed since the last frame to smooth out jitter; at dt = 0.02 the velocity
    // goes 20% of the way to the fresh value.
    const Vector2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
    velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10.0f);
  }
  if (!hasPrev_ || !Same(viewBounds_, prevViewBounds_) || !Same(contentBounds_, prevContentBounds_) ||
      c->anchoredPosition().x != prevPosition_.x || c->anchoredPosition().y != prevPosition_.y) {
    const bool first = !hasPrev_;
    // Stored before the event fires, so if a handler moves the content, the next LateUpdate sees
    // that as a new change.
    UpdatePrevData();
    if (!first) onValueChanged_.Invoke(normalizedPosition());
  }
  // The slower spring lasts for just one LateUpdate after a wheel event; later frames use plain
  // elasticity_.
  scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
  if (RectTransform* c = content()) prevPosition_ = c->anchoredPosition();
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
  hasPrev_ = true;
}

float ScrollRect::horizontalNormalizedPosition() const {
  // Refreshes the cached bounds despite being const, so the answer matches the current layout and
  // not the last frame's.
  const_cast<ScrollRect*>(this)->UpdateBounds();
  // With nothing hidden there is no range to divide by, so the answer is one of the two ends.
  if (contentBounds_.width <= viewBounds_.width || contentBounds_.width - viewBounds_.width < 1e-4f)
    return viewBounds_.xMin() > contentBounds_.xMin() ? 1.0f : 0.0f;
  // A view starting at 0 and 400 wide, over content 1000 wide starting at -150, gives 150 / 600 =
  // 0.25. Overstretched content gives values outside 0 to 1.
  return (viewBounds_.xMin() - contentBounds_.xMin()) / (contentBounds_.width - viewBounds_.width);
}

float ScrollRect::verticalNormalizedPosition() const {
  const_cast<ScrollRect*>(this)->UpdateBounds();
  if (contentBounds_.height <= viewBounds_.height || contentBounds_.height - viewBounds_.height < 1e-4f)
    return viewBounds_.yMin() > contentBounds_.yMin() ? 1.0f : 0.0f;
  return (viewBounds_.yMin() - contentBounds_.yMin()) / (contentBounds_.height - viewBounds_.height);
}

Vector2 ScrollRect::normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetNormalizedPositionAxis(p.x, 0);
  SetNormalizedPositionAxis(p.y, 1);
}

void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
  RectTransform* c = content();
  if (!c || !std::isfinite(value)) return;
  UpdateBounds();
  const float hidden = Size(contentBounds_, axis) - Size(viewBounds_, axis);
  // Inverts the getters' formula: 0.25 with 600 hidden and the view at 0 wants the content to
  // start at -150. value is not clamped.
  const float wantMin = Min(viewBounds_, axis) - value * hidden;
  const float shift = wantMin - Min(contentBounds_, axis);
  if (std::fabs(shift) <= 0.01f) return;
  Vector2 ap = c->anchoredPosition();
  Axis(ap, axis) += shift;
  // Bypasses SetContentAnchoredPosition, so this moves the content even along an axis disabled for
  // dragging.
  c->SetAnchoredPosition(ap);
  Axis(velocity_, axis) = 0.0f;
  UpdateBounds();
}
