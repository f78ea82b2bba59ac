/*
 * Drives a looping ticker from one coroutine that moves the anchored x and leaves y alone. Awake
 * takes the parent's width once, and OnEnable starts the routine that uses it as the starting x.
 */
#include "game/toolkit/AutoScrollText.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

void AutoScrollText::Awake() {
  Text::Awake();
  Transform* parent = transform()->parent();
  if (auto* p = dynamic_cast<RectTransform*>(parent)) parentWidth_ = p->rect().width;
}

void AutoScrollText::SetX(float x) {
  if (RectTransform* rt = rectTransform()) rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
}

Routine AutoScrollText::Scroll() {
  RectTransform* rt = rectTransform();
  if (!rt) co_return;
  for (;;) {
    float x = parentWidth_;
    SetX(x);
    // With a parent width of 300 and speed 100 the entry covers 300 units a second, so it takes
    // about one second.
    while (x > 0.0f) {
      co_await NextFrame();
      x -= 3.0f * speed * Time::deltaTime();
      SetX(x);
    }
    // The last step can overshoot below 0, so x is set to exactly 0 before the rest.
    x = 0.0f;
    SetX(x);
    co_await WaitSeconds(2.0);
    // The width is read again each frame, so a text that changes length while sliding still leaves
    // fully.
    while (!(x <= -rt->rect().width)) {
      x -= speed * Time::deltaTime();
      SetX(x);
      co_await NextFrame();
    }
    co_await WaitSeconds(0.5);
  }
}

void AutoScrollText::OnEnable() {
  Text::OnEnable();
  StartRoutine(Scroll());
}
