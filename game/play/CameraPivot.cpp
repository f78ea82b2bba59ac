/*
 * Keeps the main camera's size and its place below the pivot up to date: Awake works out the
 * widening for elongated screens once, then ApplySize writes size and framed offset there and on
 * each LateUpdate.
 */
#include "game/play/CameraPivot.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

bool CameraPivot::IsNarrowScreen(int width, int height) {
  const float longSide = static_cast<float>(std::max(width, height));
  const float shortSide = static_cast<float>(std::min(width, height));
  return shortSide > 0.0f && longSide / shortSide > NarrowRatio;
}

float CameraPivot::NarrowMagnification(int width, int height) {
  // A 1125 x 2436 screen gives 2.165 / 1.779, so about 1.217 times the size.
  return (static_cast<float>(height) / static_cast<float>(width)) / ReferenceRatio;
}

void CameraPivot::Awake() {
  const int w = Screen::width();
  const int h = Screen::height();
  if (IsNarrowScreen(w, h)) narrowSizeMagnification = NarrowMagnification(w, h);
  ApplySize();
}

void CameraPivot::LateUpdate() { ApplySize(); }

Vector3 CameraPivot::CameraOffset() const {
  // The growth of the half height; with groundBias 1 the bottom edge stays where the unwidened
  // view has it.
  const float extra = OrthographicSize() - sizeMagnification * size;
  return baseOffset_ + Vector3(courseDirection_ * lookAhead, std::clamp(groundBias, 0.0f, 1.0f) * extra, 0.0f);
}

void CameraPivot::ApplySize() {
  Camera* cam = mainCamera.Get();
  if (!cam) return;
  cam->orthographicSize = OrthographicSize();
  // A camera on the pivot itself follows the pivot exactly.
  Transform* t = cam->transform();
  if (t == transform()) return;
  // Taken once, because afterwards the local position already holds the framing and would add it
  // again.
  if (!hasBase_) {
    baseOffset_ = t->localPosition();
    hasBase_ = true;
  }
  t->SetLocalPosition(CameraOffset());
}
