#include "game/skins/SkinPreview.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"

namespace {
// One image: the preview of the skin last shown. Valid only in the GL
// context it was drawn in (a new context starts with empty targets).
struct KeptImage {
  std::string key;
  uint32_t generation = 0;
  std::shared_ptr<RenderTexture> image;
};
KeptImage& Kept() {
  static KeptImage k;
  return k;
}
}  // namespace

void SkinPreview::UseTarget(std::shared_ptr<RenderTexture> target) {
  target_ = std::move(target);
  if (Camera* c = previewCamera.Get()) c->targetTexture = target_;
  if (RawImage* i = image.Get()) i->SetTexture(target_);
}

void SkinPreview::NewTarget() {
  const int w = std::clamp(static_cast<int>(size.x), 1, 2048);
  const int h = std::clamp(static_cast<int>(size.y), 1, 2048);
  // Never the kept one: drawing into it would change what it keeps.
  if (!target_ || target_->width() != w || target_->height() != h || target_ == Kept().image)
    UseTarget(std::make_shared<RenderTexture>(w, h, 16));
}

void SkinPreview::Awake() {
  if (target_) return;  // shown already
  NewTarget();
  Redraw();
}

void SkinPreview::Redraw() {
  NewTarget();
  redrawUntil_ = Time::frameCount() + 1;
  drew_ = false;
}

void SkinPreview::Show(const std::string& key) {
  key_ = key;
  const KeptImage& k = Kept();
  const int w = std::clamp(static_cast<int>(size.x), 1, 2048);
  const int h = std::clamp(static_cast<int>(size.y), 1, 2048);
  if (k.image && k.key == key && k.generation == GraphicsDevice::generation() && k.image->width() == w &&
      k.image->height() == h) {
    UseTarget(k.image);
    redrawUntil_ = -1;
    drew_ = false;
    return;
  }
  Redraw();
}

void SkinPreview::LateUpdate() {
  Camera* c = previewCamera.Get();
  if (!c) return;
  const bool draw = Time::frameCount() <= redrawUntil_;
  if (c->enabled() != draw) c->SetEnabled(draw);
  if (draw) {
    drew_ = true;
  } else if (drew_ && !key_.empty()) {
    // Its frames are drawn: the image is finished and can be kept.
    Kept() = {key_, GraphicsDevice::generation(), target_};
    drew_ = false;
  }
}

bool SkinPreview::drawing() const {
  Camera* c = previewCamera.Get();
  return c && c->enabled();
}

void SkinPreview::OnDestroy() {
  if (Camera* c = previewCamera.Get(); c && c->targetTexture == target_) c->targetTexture.reset();
}
