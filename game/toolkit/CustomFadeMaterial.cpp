/*
 * Fades a material copy from its main texture to a new sprite's by driving "_TexLerp" to 1. Change
 * stores the finishing work in changeCallback_, and whichever comes first, the routine's end or
 * OnDisable, takes it out and runs it. A new fade replaces a pending finish, so the earlier
 * callback never runs.
 */
#include "game/toolkit/CustomFadeMaterial.h"

#include "engine/math/Mathf.h"
#include "game/toolkit/TimedCallExtensions.h"

namespace {
const char* const TexLerp = "_TexLerp";
std::shared_ptr<Texture> TextureOf(const std::shared_ptr<Sprite>& s) { return s ? s->texture() : nullptr; }
}  // namespace

void CustomFadeMaterial::Awake() {
  // Own copies: other renderers or images sharing the material must not fade along.
  if (auto* image = GetComponent<Image>(); image && image->material()) {
    image_ = image;
    material_ = std::make_shared<Material>(*image->material());
    image->SetMaterial(material_);
  }
  // With both components present the renderer wins: its material replaces the image's here, and
  // ShowSprite tries it first.
  if (auto* r = GetComponent<SpriteRenderer>()) {
    spriteRenderer_ = r;
    material_ = r->sharedMaterial() ? r->material() : nullptr;
  }
}

void CustomFadeMaterial::ShowSprite(const std::shared_ptr<Sprite>& sprite) {
  if (SpriteRenderer* r = spriteRenderer_.Get())
    r->sprite = sprite;
  else if (Image* image = image_.Get())
    image->SetSprite(sprite);
}

void CustomFadeMaterial::ShowAtOnce(const std::shared_ptr<Sprite>& sprite) {
  if (material_) {
    // With one texture in both slots, whatever "_TexLerp" a stopped fade left makes no difference.
    material_->SetTexture("_SubTex", TextureOf(sprite));
    material_->SetMainTexture(TextureOf(sprite));
  }
  ShowSprite(sprite);
}

void CustomFadeMaterial::ChangeImmidiate(std::shared_ptr<Sprite> sprite) {
  TimedCallExtensions::SafeStopRoutine(this, change_);
  changeCallback_ = ActionExtensions::EmptyAction();
  ShowAtOnce(sprite);
}

void CustomFadeMaterial::Change(std::shared_ptr<Sprite> sprite, float duration, std::function<void()> callback) {
  TimedCallExtensions::SafeStopRoutine(this, change_);
  if (!gameObject()->activeInHierarchy() || !material_) {
    ShowAtOnce(sprite);
    callback();
    return;
  }
  material_->SetTexture("_SubTex", TextureOf(sprite));
  // Starts from the current blend: from 0.4, l = 0.5 gives 0.4 + 0.5 * 0.6 = 0.7.
  const float from = material_->GetFloat(TexLerp);
  changeCallback_ = [this, sprite, callback = std::move(callback)] {
    // Cleared before callback(), which may itself call Change and store a new finish.
    changeCallback_ = ActionExtensions::EmptyAction();
    material_->SetMainTexture(TextureOf(sprite));
    material_->SetFloat(TexLerp, 0.0f);
    ShowSprite(sprite);
    callback();
  };
  change_ = TimedCallExtensions::CallLerpSmooth(
      this, duration, [this, from](float l) { material_->SetFloat(TexLerp, from + Mathf::Clamp01(l) * (1.0f - from)); },
      [this] {
        // Moved out first: the finish reassigns changeCallback_ and would otherwise destroy itself
        // while running.
        auto finish = std::move(changeCallback_);
        finish();
      });
}

void CustomFadeMaterial::OnDisable() {
  TimedCallExtensions::SafeStopRoutine(this, change_);
  auto finish = std::move(changeCallback_);
  changeCallback_ = ActionExtensions::EmptyAction();
  if (finish) finish();
}
