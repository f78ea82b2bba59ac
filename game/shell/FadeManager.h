#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/SceneEvent.h"
#include "engine/math/Color.h"
#include "game/shell/SingletonBehaviour.h"

class Texture2D;

// Covers the whole screen with a flat colour whose opacity it animates: fade
// in (covered to clear), fade out (clear to covered), fade out and then load
// a scene, or show and hide the cover at once. With isAutoFadeIn it starts
// covered, stays so for two frames and fades in by itself, so the screen
// opens from the fade colour. The cover is one stretched 2 x 2 white texture
// drawn in the overlay pass above everything else.
//
// The fade clock advances once per frame by the real frame time, however
// many overlay events the frame has, and stands at 0 in the frame the fade
// starts, so a fade lasts its interval in real seconds whatever input arrives.
class FadeManager : public SingletonBehaviour<FadeManager> {
 public:
  using Action = std::function<void()>;

  bool isAutoFadeIn = true;
  Color fadeColor = Color::black();
  SceneEvent<> onFadeInEnd;
  SceneEvent<> onFadeOutEnd;

  bool IsFading() const { return isFading_; }
  float fadeAlpha() const { return fadeAlpha_; }
  float timer() const { return static_cast<float>(timer_); }
  Texture2D* texture() const { return texture_.get(); }

  void FadeIn(float interval);
  void FadeIn(float interval, Action callback);
  void FadeOut(float interval, Action callback);
  // The colour stays the tint of every later cover, not only of this fade.
  void FadeOut(float interval, Action callback, Color color);
  // Loads the scene in single mode once the fade-out has ended (after the
  // onFadeOutEnd listeners).
  void FadeOutToTransition(float interval, const std::string& sceneName);
  // Draw or stop drawing the cover at once; the fade state is untouched.
  void Show() { fadeAlpha_ = 1.0f; }
  void Hide() { fadeAlpha_ = 0.0f; }

  void Awake() override;
  void OnGUI() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("isAutoFadeIn", &FadeManager::isAutoFadeIn);
    f.Add("fadeColor", &FadeManager::fadeColor);
    f.Add("onFadeInEnd", &FadeManager::onFadeInEnd);
    f.Add("onFadeOutEnd", &FadeManager::onFadeOutEnd);
    f.Method("FadeIn", static_cast<void (FadeManager::*)(float)>(&FadeManager::FadeIn));
    f.Method("Show", &FadeManager::Show);
    f.Method("Hide", &FadeManager::Hide);
  }

 private:
  enum class Kind { None, In, Out };
  void StartFade(Kind kind, float interval, Action callback);
  // The running fade's step at t seconds.
  void FadeStep(float t);
  void DrawTexture(Color color);

  std::shared_ptr<Texture2D> texture_;
  float fadeAlpha_ = 0.0f;
  bool isFading_ = false;
  double timer_ = 0.0;  // summed in double so 30 frames of 1/60 s reach 0.5
  // The running fade: kept as data, so a frame's step never allocates.
  Kind kind_ = Kind::None;
  float interval_ = 0.0f;
  Action callback_;
  long long lastAdvancedFrame_ = -1;
  long long fadeStartFrame_ = -1;
};
