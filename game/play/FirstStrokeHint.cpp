#include "game/play/FirstStrokeHint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameDataManager.h"
#include "game/data/VeltaStorageManager.h"
#include "game/play/GameManager.h"

bool FirstStrokeHint::Pending() {
  try {
    return !VeltaStorageManager::LoadOrDefault<bool>(VeltaStorageFilename::Settings_Data, ShownTag, false);
  } catch (const std::exception& e) {
    // An unreadable flag shows the hint once more, which is harmless.
    Log::Warning(std::string("stroke hint flag: ") + e.what());
    return true;
  }
}

void FirstStrokeHint::MarkShown() {
  // A failed save is only logged: the hint still goes away now, but may return when the flag is
  // next read.
  try {
    VeltaStorageManager::Save<bool>(VeltaStorageFilename::Settings_Data, ShownTag, true);
  } catch (const std::exception& e) {
    Log::Warning(std::string("stroke hint flag not saved: ") + e.what());
  }
}

Vector2 FirstStrokeHint::PointAt(const std::vector<Vector2>& path, float t) {
  if (path.empty()) return {};
  float total = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) total += (path[i] - path[i - 1]).magnitude();
  float d = std::clamp(t, 0.0f, 1.0f) * total;
  for (size_t i = 1; i < path.size(); ++i) {
    const float seg = (path[i] - path[i - 1]).magnitude();
    // Zero-length segments are skipped to avoid 0 / 0; a single point or leftover rounding ends at
    // the last point.
    if (d <= seg && seg > 0.0f) return Vector2::LerpUnclamped(path[i - 1], path[i], d / seg);
    d -= seg;
  }
  return path.back();
}

void FirstStrokeHint::Start() {
  if (GameDataManager::GameData().stage != stage || !Pending()) {
    gameObject()->SetActive(false);
    return;
  }
  Show(false);
}

void FirstStrokeHint::Show(bool on) {
  // Update calls this every frame and sets each dot itself, so without the early return all dots
  // would be switched on again each time.
  if (visible_ == on) return;
  visible_ = on;
  if (RectTransform* h = hand.Get()) h->gameObject()->SetActive(on);
  for (const Ref<RectTransform>& d : dots)
    if (RectTransform* r = d.Get()) r->gameObject()->SetActive(on);
}

void FirstStrokeHint::Update() {
  GameManager* gm = GameManager::ExistsInstance() ? GameManager::Instance() : nullptr;
  if (!gm) return;
  // Only a stroke the cat travels puts the hint away for good: a tap or a
  // stroke too short to keep has not shown that drawing works.
  const Cat* cat = gm->cat();
  if (cat && cat->DrawMoveCount() > 0) {
    MarkShown();
    gameObject()->SetActive(false);
    return;
  }
  // A skip ends play without leaving the InGame state; the hand steps aside
  // while the player's own finger is down.
  const bool playing = gm->gameState() == GameState::InGame && !gm->isGoaled() && !gm->isTapping();
  Show(playing);
  if (!playing) return;
  // Real time: the hint keeps its pace whatever the game's time scale.
  clock_ += Time::unscaledDeltaTime();
  const float cycle = std::max(0.1f, drawTime + holdTime);
  const float t = std::min(1.0f, std::fmod(clock_, cycle) / std::max(0.05f, drawTime));
  if (RectTransform* h = hand.Get()) h->SetAnchoredPosition(PointAt(path, t));
  for (size_t i = 0; i < dots.size(); ++i) {
    RectTransform* r = dots[i].Get();
    if (!r) continue;
    const float at = dots.size() > 1 ? static_cast<float>(i) / static_cast<float>(dots.size() - 1) : 0.0f;
    r->SetAnchoredPosition(PointAt(path, at));
    r->gameObject()->SetActive(at <= t);
  }
}
