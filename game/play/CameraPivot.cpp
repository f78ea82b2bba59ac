#include "game/play/CameraPivot.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

bool CameraPivot::IsNarrowScreen(int width, int height) {
  const float longSide = static_cast<float>(std::max(width, height));
  const float shortSide = static_cast<float>(std::min(width, height));
  return shortSide > 0.0f && longSide / shortSide > NarrowRatio;
}

float CameraPivot::NarrowMagnification(int width, int height) {
  return (static_cast<float>(height) / static_cast<float>(width)) / ReferenceRatio;
}

void CameraPivot::Awake() {
  const int w = Screen::width();
  const int h = Screen::height();
  if (IsNarrowScreen(w, h)) narrowSizeMagnification = NarrowMagnification(w, h);
  ApplySize();
}

void CameraPivot::LateUpdate() { ApplySize(); }

void CameraPivot::ApplySize() {
  if (Camera* cam = mainCamera.Get()) cam->orthographicSize = OrthographicSize();
}
