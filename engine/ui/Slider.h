/*
 * Adds a draggable value to Selectable, which supplies the pressed, highlighted and disabled
 * states. SetValue, SetNormalizedValue and the range setters go through the private Set, which
 * clamps and stores; changes of direction or rectangle only redraw. Fields binds the members
 * themselves, so a value written that way can stay unclamped until OnEnable.
 */
#pragma once
#include "engine/core/SceneEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
ENUM_NAMES(SliderDirection, {SliderDirection::LeftToRight, "LeftToRight"},
           {SliderDirection::RightToLeft, "RightToLeft"}, {SliderDirection::BottomToTop, "BottomToTop"},
           {SliderDirection::TopToBottom, "TopToBottom"});

// A value between minValue and maxValue set by pressing or dragging along
// the slider. The fill rectangle stretches from the start to the value (or,
// if it carries a filled Image, its fill amount shows it) and the handle sits
// at the value. Each change raises onValueChanged with the new value.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  // For code that mirrors a value into the slider and must not set off its own handler.
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // Position of the value from minValue (0) to maxValue (1); 0 if the two are about equal.
  float normalizedValue() const;
  void SetNormalizedValue(float n);
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // Can change the value and so raise onValueChanged, if the value falls outside the new range.
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool on);
  SliderDirection direction() const { return direction_; }
  void SetDirection(SliderDirection d);
  RectTransform* fillRect() const { return fillRect_.Get(); }
  void SetFillRect(RectTransform* r);
  RectTransform* handleRect() const { return handleRect_.Get(); }
  void SetHandleRect(RectTransform* r);
  SceneEvent<float>& onValueChanged() { return onValueChanged_; }

  void OnEnable() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

  template <class F>
  static void Fields(F& f) {
    Selectable::Fields(f);
    f.Add("fillRect", &Slider::fillRect_);
    f.Add("handleRect", &Slider::handleRect_);
    f.Add("direction", &Slider::direction_);
    f.Add("minValue", &Slider::minValue_);
    f.Add("maxValue", &Slider::maxValue_);
    f.Add("wholeNumbers", &Slider::wholeNumbers_);
    f.Add("value", &Slider::value_);
    f.Add("onValueChanged", &Slider::onValueChanged_);
    f.Method("SetValue", &Slider::SetValue);
  }

 private:
  void Set(float v, bool notify);
  float ClampValue(float v) const;
  // Writes the value into the fill and handle anchors, whatever they held along the slider's axis.
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  // These two split the direction into an axis and a sense: TopToBottom is both vertical and
  // reversed, so minValue lies at the top.
  bool vertical() const { return direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom; }
  bool reversed() const { return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom; }

  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  SceneEvent<float> onValueChanged_;
};
