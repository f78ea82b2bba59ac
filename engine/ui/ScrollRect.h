#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
ENUM_NAMES(MovementType, {MovementType::Unrestricted, "Unrestricted"}, {MovementType::Elastic, "Elastic"},
           {MovementType::Clamped, "Clamped"});

// A viewport over a larger content rectangle that the pointer drags.
// Dragging moves the content's anchored position with the pointer (along
// the enabled axes); past the content's edges it either stops (Clamped),
// stretches with growing resistance and springs back over about elasticity
// seconds (Elastic), or goes on (Unrestricted). After release the content
// keeps the velocity it was dragged with and slows by decelerationRate per
// second (the fraction of the velocity left after one second). The drag and
// pointer-down handlers are virtual so that a subclass (a paged view) can
// extend them; their event data carries the pointer's last movement in pixels.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IPointerDownHandler,
                   public IScrollHandler {
 public:
  RectTransform* content() const { return content_.Get(); }
  void SetContent(RectTransform* c) { content_ = c; }
  RectTransform* viewport() const { return viewport_.Get(); }
  void SetViewport(RectTransform* v) { viewport_ = v; }
  // The viewport, or this object's own rectangle when none is set.
  RectTransform* viewRect() const;
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType m) { movementType_ = m; }
  float elasticity() const { return elasticity_; }
  void SetElasticity(float e) { elasticity_ = e; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float r) { decelerationRate_ = r; }
  float scrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }
  SceneEvent<Vector2>& onValueChanged() { return onValueChanged_; }

  // Units per second of the content's anchored position.
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  // Where the view is over the content: 0 at the left/bottom edge, 1 at the right/top.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("content", &ScrollRect::content_);
    f.Add("viewport", &ScrollRect::viewport_);
    f.Add("horizontal", &ScrollRect::horizontal_);
    f.Add("vertical", &ScrollRect::vertical_);
    f.Add("movementType", &ScrollRect::movementType_);
    f.Add("elasticity", &ScrollRect::elasticity_);
    f.Add("inertia", &ScrollRect::inertia_);
    f.Add("decelerationRate", &ScrollRect::decelerationRate_);
    f.Add("scrollSensitivity", &ScrollRect::scrollSensitivity_);
    f.Add("onValueChanged", &ScrollRect::onValueChanged_);
    f.Method("StopMovement", &ScrollRect::StopMovement);
    f.Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
    f.Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
  }

 protected:
  // Moves the content along the enabled axes only.
  void SetContentAnchoredPosition(Vector2 position);
  // How far the content must move to be back inside the view after moving by delta.
  Vector2 CalculateOffset(Vector2 delta) const;
  // The view's and the content's rectangles, in the view's local space.
  void UpdateBounds();
  Rect viewBounds_, contentBounds_;

 private:
  void SetNormalizedPositionAxis(float value, int axis);
  void UpdatePrevData();
  bool LocalCursor(const PointerEventData& e, Vector2& out) const;

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 1.0f;
  SceneEvent<Vector2> onValueChanged_;

  Vector2 velocity_;
  bool dragging_ = false;
  bool scrolling_ = false;
  Vector2 pointerStartLocalCursor_;
  Vector2 contentStartPosition_;
  Vector2 prevPosition_;
  Rect prevViewBounds_, prevContentBounds_;
  bool hasPrev_ = false;
};
