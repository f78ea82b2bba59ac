#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "game/toolkit/ActionExtensions.h"
#include "game/toolkit/EasingType.h"

// Common engine of the tween components: every frame it advances a progress
// value on scaled time and hands it to the subclass's update. lerp 1 is idle.
// Starting a tween while one runs replaces it; the old callback never runs.
//
// Scene data can also start a tween without code: with playOnEnable the
// subclass tweens between its from and target fields over interval each time
// it is enabled, and with pingPong it swaps them and goes again at each end.
class SomethingTo : public Behaviour {
 public:
  using ActFloat = std::function<void(float)>;
  using Act = std::function<void()>;

  float lerp = 1.0f;
  float speed = 1.0f;
  bool playOnEnable = false;
  bool pingPong = false;
  float interval = 1.0f;
  EasingType easingType = EasingType::Linear;

  // Ends the tween where it is: no last update, no callback.
  void Stop() { lerp = 1.0f; }
  bool IsRunning() const { return lerp < 1.0f; }

  void OnEnable() override;
  void Update() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("playOnEnable", &SomethingTo::playOnEnable);
    f.Add("pingPong", &SomethingTo::pingPong);
    f.Add("interval", &SomethingTo::interval);
    f.Add("easingType", &SomethingTo::easingType);
    f.Method("Stop", &SomethingTo::Stop);
    f.Method("Play", &SomethingTo::Play);
  }

  // Tweens from the from field to the target field over seconds (the scene
  // data path; see playOnEnable).
  void Play(float seconds);

 protected:
  void Begin(ActFloat update, float interval, Act callback, EasingType easingType);
  // The subclass's own from → target tween, for Play.
  virtual void PlayFields(float seconds, Act callback) = 0;
  // Exchanges from and target, for pingPong.
  virtual void SwapFields() = 0;

 private:
  void SetUpdate(ActFloat update, EasingType easingType);
  float Eased(float l) const;
  void PlayLoop(float seconds);

  ActFloat update_ = ActionExtensions::EmptyActionFloat();
  Act callback_ = ActionExtensions::EmptyAction();
  EasingType easing_ = EasingType::Linear;  // of the running tween
};
