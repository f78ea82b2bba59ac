/*
 * Turns presses and drags along a track into a clamped value and shows it by moving anchors.
 * Pointer events reach UpdateDrag, which makes a 0..1 position, and SetNormalizedValue maps that
 * into the range; Set then clamps, stores, redraws and notifies, in that order. Handlers of
 * onValueChanged therefore find the value and visuals already updated.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"

float Slider::ClampValue(float v) const {
  const float lo = std::fmin(minValue_, maxValue_);
  const float hi = std::fmax(minValue_, maxValue_);
  // NaN equals nothing, itself included, and would get past the equality check in Set on every
  // call.
  if (std::isnan(v)) v = lo;
  v = Mathf::Clamp(v, lo, hi);
  // Halves to even, as the platform rounds.
  if (wholeNumbers_) v = std::nearbyint(v);
  return v;
}

float Slider::normalizedValue() const {
  if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
  return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(minValue_, maxValue_, n)); }

void Slider::SetMinValue(float v) {
  minValue_ = v;
  // Set returns early if the value still fits, yet its position has moved: 5 sits at 0.5 in 0..10
  // and at 0.25 in 0..20. Hence the separate redraw.
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetDirection(SliderDirection d) {
  direction_ = d;
  UpdateVisuals();
}
void Slider::SetFillRect(RectTransform* r) {
  fillRect_ = r;
  UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
  handleRect_ = r;
  UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
  const float c = ClampValue(v);
  // An unchanged value ends here, so a handler that sets the same value again does not loop.
  if (c == value_) return;
  value_ = c;
  UpdateVisuals();
  if (notify) onValueChanged_.Invoke(value_);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Clamped without notifying, as Fields can write value_ and the limits directly.
  value_ = ClampValue(value_);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int axis = vertical() ? 1 : 0;
  auto setAxis = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  if (RectTransform* fill = fillRect_.Get()) {
    Image* img = fill->GetComponent<Image>();
    if (img && img->type() == ImageType::Filled) {
      img->SetFillAmount(n);
    } else {
      Vector2 amin = fill->anchorMin(), amax = fill->anchorMax();
      // Only the slider's own axis changes. Reversed at 0.25, the fill spans anchors 0.75 to 1.
      setAxis(amin, reversed() ? 1.0f - n : 0.0f);
      setAxis(amax, reversed() ? 1.0f : n);
      fill->SetAnchors(amin, amax);
    }
  }
  if (RectTransform* handle = handleRect_.Get()) {
    Vector2 amin = handle->anchorMin(), amax = handle->anchorMax();
    const float at = reversed() ? 1.0f - n : n;
    setAxis(amin, at);
    setAxis(amax, at);
    handle->SetAnchors(amin, amax);
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  // The area the value spans: the handle's parent, else the fill's.
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect_.Get()) area = dynamic_cast<RectTransform*>(h->parent());
  if (!area)
    if (RectTransform* f = fillRect_.Get()) area = dynamic_cast<RectTransform*>(f->parent());
  if (!area) return;
  const Rect r = area->rect();
  const float size = vertical() ? r.height : r.width;
  if (size <= 0.0f) return;
  const Vector2 local = area->WorldToLocalPoint(e.position);
  // A press 150 units into a 200 unit track gives 0.75, or 0.25 once reversed.
  float n = Mathf::Clamp01(((vertical() ? local.y - r.yMin() : local.x - r.xMin())) / size);
  if (reversed()) n = 1.0f - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (isActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (isActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }
