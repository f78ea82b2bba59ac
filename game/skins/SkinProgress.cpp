#include "game/skins/SkinProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Instantiate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/AvatarData.h"
#include "game/data/SceneObjectCatalogExtensions.h"
#include "game/toolkit/TextWithCountUpInt.h"
#include "game/toolkit/TimedCallExtensions.h"

float SkinProgress::Progress(int prev, int value, int cleared) {
  if (prev == value) return 0.0f;
  const float p = static_cast<float>(cleared - prev) / static_cast<float>(value - prev);
  return std::clamp(p, 0.0f, 1.0f);
}

std::string SkinProgress::PercentText(float p) {
  return std::to_string(static_cast<int>(p * 100.0f + 0.001f)) + "%";
}

void SkinProgress::Display(float p) {
  if (Image* g = gauge.Get()) g->SetFillAmount(p);
  // A counting text keeps the number it shows; it counts along with the gauge.
  if (auto* count = dynamic_cast<TextWithCountUpInt*>(progressText.Get()))
    count->ChangeValue("{0}%", static_cast<int>(p * 100.0f + 0.001f));
  else if (Text* t = progressText.Get())
    t->SetText(PercentText(p));
}

void SkinProgress::Show(int prev, int stage, const AvatarData& avatarData, std::function<void()> callback) {
  gameObject()->SetActive(true);
  if (Transform* pivot = iconPivot.Get()) {
    // The load is tied to this panel, which outlives the icon it places.
    if (auto* icon = SceneObjectCatalogExtensions::LoadComponent<Transform>(gameObject(), avatarData.AvatarIconPrefabPath()))
      Instantiate(icon->gameObject(), pivot);
  }
  const float from = Progress(prev, avatarData.value, stage - 1);
  const float to = Progress(prev, avatarData.value, stage);
  Display(from);
  // Real time: the gauge runs even while the game is paused or slowed.
  TimedCallExtensions::CallWaitForRealTimeSeconds(this, 0.5f, [this, from, to, callback = std::move(callback)] {
    TimedCallExtensions::CallLerpRealtime(
        this, 0.5f,
        [this, from, to](float t) {
          const float e = std::clamp((std::cos(3.1415927f * t) - 1.0f) * -0.5f, 0.0f, 1.0f);
          Display(from + e * (to - from));
        },
        callback);
  });
}

void SkinProgress::Hide() { gameObject()->SetActive(false); }
