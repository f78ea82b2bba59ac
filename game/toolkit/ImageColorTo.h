/*
 * Joins colour changes to the tweening of SomethingTo. PlayFields tweens between the two stored
 * colours and SwapFields exchanges them, so playing after a swap runs the other way.
 */
#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "game/toolkit/SomethingTo.h"

// Tweens the colour of the image (any graphic) on its object, always linearly.
class ImageColorTo : public SomethingTo {
 public:
  Color fromColor = Color::white();
  Color targetColor = Color::white();
  // Not listed in Fields; Awake looks up the object's Graphic when this is empty.
  Ref<Graphic> image;

  void Awake() override;
  // At once, no tween.
  void ChangeColor(Color target);
  // Starts from the colour the graphic has now, and overwrites both stored colours, which a later
  // PlayFields then uses.
  void ChangeColor(Color target, float interval, Act callback = ActionExtensions::EmptyAction());
  void ChangeColor(Color from, Color target, float interval, Act callback = ActionExtensions::EmptyAction());

  template <class F>
  static void Fields(F& f) {
    SomethingTo::Fields(f);
    f.Add("fromColor", &ImageColorTo::fromColor);
    f.Add("targetColor", &ImageColorTo::targetColor);
  }

 protected:
  void PlayFields(float seconds, Act callback) override { ChangeColor(fromColor, targetColor, seconds, std::move(callback)); }
  void SwapFields() override { std::swap(fromColor, targetColor); }

 private:
  void Apply(float l);
};
