#include "game/skins/SkinPreview.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/RenderTexture.h"

void SkinPreview::Awake() {
  const int w = std::clamp(static_cast<int>(size.x), 1, 2048);
  const int h = std::clamp(static_cast<int>(size.y), 1, 2048);
  target_ = std::make_shared<RenderTexture>(w, h, 16);
  if (Camera* c = previewCamera.Get()) c->targetTexture = target_;
  if (RawImage* i = image.Get()) i->SetTexture(target_);
  Redraw();
}

void SkinPreview::Redraw() { redrawUntil_ = Time::frameCount() + 1; }

void SkinPreview::LateUpdate() {
  Camera* c = previewCamera.Get();
  if (!c) return;
  const bool draw = Time::frameCount() <= redrawUntil_;
  if (c->enabled() != draw) c->SetEnabled(draw);
}

bool SkinPreview::drawing() const {
  Camera* c = previewCamera.Get();
  return c && c->enabled();
}

void SkinPreview::OnDestroy() {
  if (Camera* c = previewCamera.Get(); c && c->targetTexture == target_) c->targetTexture.reset();
}
