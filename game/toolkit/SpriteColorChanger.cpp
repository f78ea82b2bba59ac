/*
 * Paints the sprites below an object, at once or over time. Both ways stop the running fade first,
 * so that it cannot write over the newer colour.
 */
#include "game/toolkit/SpriteColorChanger.h"

#include "engine/math/Mathf.h"
#include "game/toolkit/TimedCallExtensions.h"

std::vector<SpriteRenderer*> SpriteColorChanger::Descendants() const {
  std::vector<SpriteRenderer*> out;
  // The search also returns the object's own renderer, hence the filter.
  for (SpriteRenderer* r : gameObject()->GetComponentsInChildren<SpriteRenderer>())
    if (r->gameObject() != gameObject()) out.push_back(r);
  return out;
}

void SpriteColorChanger::ChangeColor(Color color) {
  TimedCallExtensions::SafeStopRoutine(this, fade_);
  fade_ = {};
  for (SpriteRenderer* r : Descendants()) r->color = color;
}

void SpriteColorChanger::ChangeColorFade(Color color, float duration, std::function<void()> callback) {
  TimedCallExtensions::SafeStopRoutine(this, fade_);
  // Cleared only after the stop, because a running fade reads this list through this.
  recorded_.clear();
  // Each sprite fades from its own present colour.
  for (SpriteRenderer* r : Descendants()) recorded_.emplace_back(r, r->color);
  fade_ = TimedCallExtensions::CallLerp(
      this, duration,
      [this, color](float t) {
        const float k = Mathf::Clamp01(t);
        for (auto& [r, start] : recorded_)
          if (SpriteRenderer* s = r.Get()) s->color = start + (color - start) * k;
      },
      std::move(callback));
}
