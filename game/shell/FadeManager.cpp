/*
 * Covers the screen with a tinted white texture whose alpha rises or falls over time. StartFade
 * only records the fade; OnGUI advances the timer, lets FadeStep work out the alpha and draws the
 * cover. When a fade ends, its event fires first and then the callback. After a fade-out the alpha
 * stays at 1, so the screen remains covered until a fade-in.
 */
#include "game/shell/FadeManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/GUI.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "game/toolkit/ActionExtensions.h"
#include "game/toolkit/TimedCallExtensions.h"

void FadeManager::Awake() {
  if (CheckInstance()) return;
  if (isAutoFadeIn) {
    isFading_ = true;
    fadeAlpha_ = 1.0f;
    // Until the fade-in starts there is no step, so the cover stays opaque.
    TimedCallExtensions::CallWaitForFrame(this, 2, [this] { FadeIn(0.5f); });
  }
  texture_ = std::make_shared<Texture2D>(2, 2, TextureFormat::ARGB32, false);
  texture_->Fill(Color::white());
  texture_->Apply();
}

void FadeManager::StartFade(Kind kind, float interval, Action callback) {
  // A fade started during another replaces it, and the earlier callback is not run.
  isFading_ = true;
  timer_ = 0.0;
  fadeStartFrame_ = Time::frameCount();
  kind_ = kind;
  interval_ = interval;
  callback_ = callback ? std::move(callback) : ActionExtensions::EmptyAction();
}

void FadeManager::FadeStep(float t) {
  if (kind_ == Kind::None) return;
  // With an interval of 0.5 and t at 0.2, p is 0.4: alpha 0.6 fading in, 0.4 fading out. An
  // interval of zero or less ends on the first step.
  const float p = std::clamp(interval_ > 0.0f ? t / interval_ : 1.0f, 0.0f, 1.0f);
  fadeAlpha_ = kind_ == Kind::In ? 1.0f - p : p;
  if (t < interval_) return;
  isFading_ = false;
  const Kind ended = kind_;
  kind_ = Kind::None;
  // Taken out first: a listener or the callback may start the next fade.
  Action callback = std::move(callback_);
  callback_ = nullptr;
  (ended == Kind::In ? onFadeInEnd : onFadeOutEnd).Invoke();
  if (callback) callback();
}

void FadeManager::FadeIn(float interval) { FadeIn(interval, ActionExtensions::EmptyAction()); }

void FadeManager::FadeIn(float interval, Action callback) { StartFade(Kind::In, interval, std::move(callback)); }

void FadeManager::FadeOut(float interval, Action callback) { FadeOut(interval, std::move(callback), fadeColor); }

void FadeManager::FadeOut(float interval, Action callback, Color color) {
  fadeColor = color;
  StartFade(Kind::Out, interval, std::move(callback));
}

void FadeManager::FadeOutToTransition(float interval, const std::string& sceneName) {
  // The load waits for the end of the fade, when the cover is opaque.
  FadeOut(interval, [sceneName] { SceneManager::LoadScene(sceneName, LoadSceneMode::Single); });
}

void FadeManager::OnGUI() {
  const long long frame = Time::frameCount();
  // The timer moves once per frame number, however often OnGUI runs in it.
  if (frame != lastAdvancedFrame_) {
    lastAdvancedFrame_ = frame;
    if (isFading_) {
      // The starting frame's delta covers time before the fade, so it is left out. Unscaled time
      // keeps fades running when game time is stopped.
      if (frame != fadeStartFrame_) timer_ += Time::unscaledDeltaTime();
      FadeStep(static_cast<float>(timer_));
      // Replaces the alpha of the colour given to FadeOut, so only its red, green and blue count.
      fadeColor.a = fadeAlpha_;
    }
  }
  if (fadeAlpha_ > 0.0f) DrawTexture(fadeColor);
}

void FadeManager::DrawTexture(Color color) {
  if (!texture_) return;
  const Color before = GUI::color();
  GUI::SetColor(color);
  GUI::DrawTexture(Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())),
                   texture_.get());
  // Restored so that later GUI drawing is not tinted by the fade.
  GUI::SetColor(before);
}
