#include "game/toolkit/SomethingTo.h"

#include <utility>

#include "engine/core/Time.h"
#include "game/toolkit/ActionExtensions.h"
#include "game/toolkit/CurveExtensions.h"

void SomethingTo::SetUpdate(ActFloat update, EasingType type) {
  // The easing is applied in Update, not by wrapping the update in another
  // function: the wrapper would not fit std::function's own storage, and a
  // looping tween would take the heap at every turn.
  update_ = std::move(update);
  easing_ = type;
}

float SomethingTo::Eased(float l) const {
  return easing_ == EasingType::Smooth ? CurveExtensions::Smooth01().Evaluate(l) : l;
}

void SomethingTo::Begin(ActFloat update, float seconds, Act callback, EasingType type) {
  SetUpdate(std::move(update), type);
  callback_ = std::move(callback);
  speed = 1.0f / seconds;
  lerp = 0.0f;
}

void SomethingTo::Update() {
  if (!(lerp < 1.0f)) return;
  const float dt = Time::deltaTime();
  // 0 × ∞ (an interval of 0 at time scale 0) would be NaN and end the tween
  // on a frame that has no time in it.
  if (dt > 0.0f) lerp += dt * speed;
  if (lerp < 1.0f) {
    update_(Eased(lerp));
    return;
  }
  lerp = 1.0f;
  // Moved out first: the update or the callback may start the next tween.
  ActFloat update = std::move(update_);
  Act callback = std::move(callback_);
  const float last = Eased(1.0f);
  update_ = ActionExtensions::EmptyActionFloat();
  callback_ = ActionExtensions::EmptyAction();
  update(last);
  callback();
}

void SomethingTo::Play(float seconds) {
  if (pingPong) {
    PlayLoop(seconds);
  } else {
    PlayFields(seconds, ActionExtensions::EmptyAction());
  }
}

void SomethingTo::PlayLoop(float seconds) {
  PlayFields(seconds, [this, seconds] {
    SwapFields();
    PlayLoop(seconds);
  });
}

void SomethingTo::OnEnable() {
  if (playOnEnable) Play(interval);
}
